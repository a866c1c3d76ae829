// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment over every channel of a layer held in memory,
// matched to a template held in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/color/byte_levels.h"
#include "core/color/level_histogram.h"

#include "core/planes/core_status.h"
#include "core/planes/progress.h"
#include "core/settings/operation_settings.h"

// `pixels` (width x height) and `template_pixels` (template_width x
// template_height) both hold `bpp` interleaved bytes per pixel, alpha
// included as a channel; each channel of the layer is remapped in place so
// that its level distribution follows the template's. `weights` and
// `template_weights` weight the histograms (and the blur, when
// settings.color_blur is set) and may be null. A channel is left as it was
// when the layer's or the template's weights add up to 0. Only the colour
// blur fields, the strength and the tile switch of `settings` are read; the
// blur reports 0.5 and 1 on `progress` for each blurred plane.
CoreStatus match_pixels_to_template(uint8_t *pixels, int width, int height, const float *weights,
                                    const uint8_t *template_pixels, int template_width,
                                    int template_height, const float *template_weights, int bpp,
                                    const OperationSettings &settings, const ProgressFn &progress);

// Refuses colour blur sigmas the blur cannot take, with a message naming them.
CoreStatus check_color_blur_sigmas(const OperationSettings &settings);

// match_pixels_to_template in two steps, so that a host can take the
// template's histograms while it still reads the layer. First the histogram
// of every channel as the colour adjustment takes it: of the levels as they
// are, or blurred when settings.color_blur is set (refused for sigmas the
// blur cannot take).
// Only the first `matched` channels are taken; the others get no weight, so
// matching leaves them as they are.
CoreStatus channel_histograms(const uint8_t *pixels, int width, int height, const float *weights,
                              int bpp, int matched, const OperationSettings &settings,
                              ChannelHistograms *histograms, const ProgressFn &progress);

// Then the layer matched to the template's histograms, with the same
// settings; channels from `matched` on keep their bytes.
CoreStatus match_pixels_to_histograms(uint8_t *pixels, int width, int height, const float *weights,
                                      const ChannelHistograms &template_histograms, int bpp, int matched,
                                      const OperationSettings &settings, const ProgressFn &progress);

// Its second half, once the layer's histograms (as channel_histograms takes
// them) are known: the channels remapped at `strength` percent.
void remap_pixels_to_histograms(uint8_t *pixels, int width, int height, const ChannelHistograms &template_histograms,
                                const ChannelHistograms &layer_histograms, int bpp, double strength);

// Each channel's table of new bytes, matching the layer's histogram to the
// template's at `strength` percent (see level_table_bytes); none where either
// histogram has no weight (a black mask, or a channel not taken): matching it
// would turn the channel to 0, so it keeps its samples.
std::vector<std::optional<ByteTable>> matched_byte_tables(const ChannelHistograms &template_histograms,
                                                          const ChannelHistograms &layer_histograms,
                                                          int channels, double strength);
