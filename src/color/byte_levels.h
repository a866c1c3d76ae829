// The colour adjustment's per-pixel steps for channels taken straight from
// their bytes. A byte always becomes the same level, falls into the same
// bin and is remapped to the same byte, so these work per byte value: the
// same results as converting the channel to a plane of levels, without the
// plane.
#pragma once

#include <cstdint>

// level_histogram of channel `channel` of `bpp` interleaved bytes per pixel,
// each level read as read_channel reads it; returns the total weight.
double byte_level_histogram(const uint8_t *pixels, int width, int height, int bpp, int channel,
                            const float *weights, double *histogram);

// table_bytes[b]: the byte that a level read from byte b becomes through
// remap_levels with `table` and then write_channel.
void level_table_bytes(const double *table, uint8_t *table_bytes);

// Replaces every byte of channel `channel` by its entry in table_bytes.
void remap_channel_bytes(uint8_t *pixels, int width, int height, int bpp, int channel,
                         const uint8_t *table_bytes);
