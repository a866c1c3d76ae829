// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/color_pixels.h"

#include <cstddef>
#include <cstdio>
#include <memory>

#include "core/color/byte_levels.h"
#include "core/color/level_histogram.h"
#include "core/color/level_table.h"
#include "core/planes/blur_kernel.h"
#include "core/planes/blur_plane.h"
#include "core/planes/channel_conversion.h"
#include "core/planes/plane.h"

// Matches the interleaved byte channels of a layer to a template: histograms are taken from the
// bytes or from blurred copies, summed cumulatively, turned into one byte table per channel, and
// the tables are applied in place. match_pixels_to_template runs the whole path, while a caller
// that already has histograms can enter at a later step. A channel total of 0 is how the histogram
// step tells the table step to leave a channel alone. The layer is written only in the last step,
// so a failed status leaves it unchanged.
CoreStatus check_color_blur_sigmas(const OperationSettings &settings) {
  if (blur_sigma_is_valid(settings.color_xsigma) && blur_sigma_is_valid(settings.color_ysigma)) return CoreStatus{};
  char message[160];
  std::snprintf(message, sizeof message,
                "Pellisand: the colour blur sigmas %g and %g do not fit the blur kernel",
                static_cast<double>(settings.color_xsigma),
                static_cast<double>(settings.color_ysigma));
  return core_failure(message);
}

CoreStatus channel_histograms(const uint8_t *pixels, int width, int height, const float *weights,
                              int bpp, int matched, const OperationSettings &settings,
                              ChannelHistograms *histograms, const ProgressFn &progress) {
  if (!settings.color_blur) {
    byte_level_histograms(pixels, width, height, bpp, weights, histograms);
    // The byte count takes no `matched`, so the channels beyond it are switched off afterwards by
    // their totals: with bpp 4 and matched 3, only totals[3] is cleared.
    for (int c = matched; c < bpp; ++c) histograms->totals[c] = 0.0;
    return CoreStatus{};
  }
  // Checked only on the blur path and before the planes are allocated, so unusable sigmas do not
  // fail a run that has the blur off.
  const CoreStatus sigmas = check_color_blur_sigmas(settings);
  if (!sigmas.ok) return sigmas;
  // Each plane is written whole before it is read.
  std::unique_ptr<float[]> planes[4];
  // Planes 0 and 1 are the blur's scratch, 2 holds the channel read and 3 its blurred levels; one
  // set serves the channels in turn.
  for (std::unique_ptr<float[]> &plane : planes) plane = make_unfilled_plane(width, height);
  const size_t row_stride = static_cast<size_t>(width) * bpp;
  // Sized for all bpp channels and zeroed, so that those the loop does not reach keep a total of
  // 0.
  histograms->bins.assign(static_cast<size_t>(bpp), LevelBins{});
  histograms->totals.assign(static_cast<size_t>(bpp), 0.0);
  for (int c = 0; c < matched; ++c) {
    read_channel(height, planes[2].get(), width, pixels, row_stride, bpp, c);
    blur_plane({width, height, BlurSource(planes[2].get(), weights), BlurScratch(planes[0].get(), planes[1].get()),
                BlurResult(planes[3].get(), nullptr)},
               {settings.color_xsigma, settings.color_ysigma, settings.tile}, {0.0f, 1.0f, progress});
    // The mask counts twice: it weights the blur above and then each blurred level here.
    histograms->totals[c] =
        level_histogram(height, histograms->bins[c].data(), planes[3].get(), width, weights);
  }
  return CoreStatus{};
}

CoreStatus match_pixels_to_histograms(uint8_t *pixels, int width, int height, const float *weights,
                                      const ChannelHistograms &template_histograms, int bpp, int matched,
                                      const OperationSettings &settings, const ProgressFn &progress) {
  ChannelHistograms layer;
  const CoreStatus status =
      channel_histograms(pixels, width, height, weights, bpp, matched, settings, &layer, progress);
  if (!status.ok) return status;
  remap_pixels_to_histograms(pixels, width, height, template_histograms, layer, bpp, settings.strength);
  return CoreStatus{};
}

void remap_pixels_to_histograms(uint8_t *pixels, int width, int height, const ChannelHistograms &template_histograms,
                                const ChannelHistograms &layer_histograms, int bpp, double strength) {
  const std::vector<std::optional<ByteTable>> matched_tables =
      matched_byte_tables(template_histograms, layer_histograms, bpp, strength);
  std::vector<ByteTable> tables(static_cast<size_t>(bpp));
  for (int c = 0; c < bpp; ++c) {
    if (matched_tables[c]) {
      tables[c] = *matched_tables[c];
    } else {
      // remap_bytes takes a table for every channel, so an unmatched one gets the identity: 200
      // stays 200.
      for (int b = 0; b < 256; ++b) tables[c][b] = static_cast<uint8_t>(b);
    }
  }
  // The tables apply to the unblurred levels, so the layer keeps its detail.
  remap_bytes(pixels, width, height, bpp, tables);
}

std::vector<std::optional<ByteTable>> matched_byte_tables(const ChannelHistograms &template_histograms,
                                                          const ChannelHistograms &layer_histograms,
                                                          int channels, double strength) {
  std::vector<std::optional<ByteTable>> tables(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    // Written as a negated test so that a NaN total is skipped as well as 0. It comes before the
    // bins are read, as dividing by a total of 0 leaves no usable numbers in them.
    if (!(template_histograms.totals[c] > 0.0) || !(layer_histograms.totals[c] > 0.0)) continue;
    double template_sums[LEVEL_BINS], layer_sums[LEVEL_BINS], table[LEVEL_BINS];
    cumulative_sums(template_histograms.bins[c].data(), template_sums);
    cumulative_sums(layer_histograms.bins[c].data(), layer_sums);
    // With half the layer in bin 10 and half in 20, and the template's halves in 100 and 200,
    // layer bins 10 to 19 share the sum 0.5 and spread from 100/255 to 200/255; bins from 20 on
    // take 200/255.
    build_level_table(template_sums, layer_sums, table);
    tables[c] = level_table_bytes(table, strength);
  }
  return tables;
}

CoreStatus match_pixels_to_template(uint8_t *pixels, int width, int height, const float *weights,
                                    const uint8_t *template_pixels, int template_width,
                                    int template_height, const float *template_weights, int bpp,
                                    const OperationSettings &settings, const ProgressFn &progress) {
  ChannelHistograms histograms;
  // Both steps get the same settings, so blurred levels are matched to blurred ones, and bpp as
  // `matched`, so every channel takes part.
  const CoreStatus status = channel_histograms(template_pixels, template_width, template_height,
                                               template_weights, bpp, bpp, settings, &histograms, progress);
  if (!status.ok) return status;
  return match_pixels_to_histograms(pixels, width, height, weights, histograms, bpp, bpp, settings,
                                    progress);
}
