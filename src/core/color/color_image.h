// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment's steps on a host's image, whatever its precision:
// 8-bit images take the byte path, every other precision its float levels.
#pragma once

#include <array>
#include <cstdint>

#include "core/color/level_histogram.h"
#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"
#include "core/planes/progress.h"
#include "core/settings/operation_settings.h"

// The histograms of the first `matched` channels, of the levels clamped to
// 0..1 or, with settings.color_blur, of their blur; the other channels get
// no weight, so that matching leaves them as they are.
CoreStatus image_histograms(const LayerImage &image, const float *weights, int matched,
                            const OperationSettings &settings, ChannelHistograms *histograms,
                            const ProgressFn &progress);

// Remaps the first `matched` channels of `image` to the template's
// histograms. Bytes take their bin's table entry; levels of other
// precisions follow the line through the new levels of the 256 byte levels,
// so that they are not posterised to 256 values. Below full strength each
// level v and its new level v' blend to (1 - t) v + t v', t = strength / 100.
CoreStatus match_image_to_histograms(LayerImage &image, const float *weights,
                                     const ChannelHistograms &template_histograms, int matched,
                                     const OperationSettings &settings, const ProgressFn &progress);

// Its second half, once the layer's histograms (as image_histograms takes
// them) are known: the remap at `strength` percent.
void remap_image_to_histograms(LayerImage &image, const ChannelHistograms &template_histograms,
                               const ChannelHistograms &layer_histograms, double strength);

// table_bytes[b] / 255 for b = 0 .. 255: the new levels of the byte levels,
// the points the remap of other precisions runs through.
using LevelLine = std::array<double, 256>;
LevelLine level_line(const uint8_t *table_bytes);

// The new level of `level` on the line through (b / 255, line[b]), with
// levels outside 0..1 taken at the nearer end.
float interpolated_level(const LevelLine &line, float level);
