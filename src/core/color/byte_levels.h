// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment's per-pixel steps for channels taken straight from
// their bytes. A byte always becomes the same level, falls into the same
// bin and is remapped to the same byte, so these work per byte value: the
// same results as converting each channel to a plane of levels, without the
// planes, and every channel in one pass over the pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/color/level_histogram.h"

using ByteTable = std::array<uint8_t, 256>;

// level_histogram of every channel of `bpp` interleaved bytes per pixel,
// each level read as read_channel reads it, into one entry per channel.
void byte_level_histograms(const uint8_t *pixels, int width, int height, int bpp,
                           const float *weights, ChannelHistograms *histograms);

// The byte that a level read from each byte becomes through remap_levels
// with `table` and then write_channel. Below full strength (0 to 100
// percent) the level v read from the byte and its table entry v' blend to
// (1 - t) v + t v' before the write.
ByteTable level_table_bytes(const double *table, double strength);

// Replaces every byte of channel c by its entry in tables[c], for the bpp
// channels of each pixel.
void remap_bytes(uint8_t *pixels, int width, int height, int bpp, const std::vector<ByteTable> &tables);
