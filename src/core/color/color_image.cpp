// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/color_image.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/color/color_pixels.h"
#include "core/planes/blur_plane.h"
#include "core/planes/channel_conversion.h"
#include "core/planes/core_threads.h"
#include "core/planes/non_finite_samples.h"
#include "core/planes/plane.h"
#include "core/planes/strength_blend.h"

namespace {

// Takes the histograms of float images one channel at a time: copy the channel to a plane, set its
// non-finite samples aside, blur it if asked, then bin it. The image itself is only read, so the
// later remap still works on unblurred levels.
CoreStatus level_histograms(const LayerImage &image, const float *weights, int matched,
                            const OperationSettings &settings, ChannelHistograms *histograms,
                            const ProgressFn &progress) {
  const int width = image.width, height = image.height, channels = image.channels;
  const bool blur = settings.color_blur;
  if (blur) {
    const CoreStatus sigmas = check_color_blur_sigmas(settings);
    if (!sigmas.ok) return sigmas;
  }
  // Each plane is written whole before it is read; the blur's three only when it runs.
  std::unique_ptr<float[]> planes[4];
  // The planes are reused for every channel. Plane 0 holds the channel as read, plane 1 the
  // blurred one, and planes 2 and 3 are the blur's scratch pair.
  planes[0] = make_unfilled_plane(width, height);
  if (blur)
    for (int i = 1; i < 4; ++i) planes[i] = make_unfilled_plane(width, height);
  const size_t row_stride = static_cast<size_t>(width) * channels;
  // Entries exist for all channels, but only those below matched are filled in; the rest keep zero
  // bins and a total of 0.
  histograms->bins.assign(static_cast<size_t>(channels), LevelBins{});
  histograms->totals.assign(static_cast<size_t>(channels), 0.0);
  for (int c = 0; c < matched; ++c) {
    read_level_channel(height, planes[0].get(), width, image.levels.get(), row_stride, channels, c);
    // NaN and infinite levels weigh nothing in the blur and the bins.
    const NonFiniteSamples found = find_non_finite(planes[0].get(), width, height);
    std::vector<float> kept_weights;
    // This has to come before the blur, which mixes neighbouring samples and could spread a single
    // NaN over many of them.
    if (found.any()) kept_weights = set_aside(found, planes[0].get(), weights, width, height);
    // The choice is made anew for each channel, so a NaN in one channel does not take that pixel's
    // weight from the others.
    const float *channel_weights = found.any() ? kept_weights.data() : weights;
    const float *binned = planes[0].get();
    if (blur) {
      blur_plane({width, height, BlurSource(planes[0].get(), channel_weights),
                  BlurScratch(planes[2].get(), planes[3].get()), BlurResult(planes[1].get(), nullptr)},
                 {settings.color_xsigma, settings.color_ysigma, settings.tile}, {0.0f, 1.0f, progress});
      binned = planes[1].get();
    }
    histograms->totals[c] = level_histogram(height, histograms->bins[c].data(), binned, width, channel_weights);
  }
  return CoreStatus{};
}

}  // namespace

// Turns a byte table into levels from 0 to 1, indexed by the input byte: an entry of 51 becomes
// 0.2.
LevelLine level_line(const uint8_t *table_bytes) {
  LevelLine line;
  for (int b = 0; b < 256; ++b) line[b] = table_bytes[b] / 255.0;
  return line;
}

float interpolated_level(const LevelLine &line, float level) {
  const double x = static_cast<double>(level) * 255.0;
  // Written so that NaN fails the first test and takes the lowest entry.
  if (!(x > 0.0)) return static_cast<float>(line[0]);
  // Levels of 1 and above take the last entry. Without this test, b + 1 would run past the end of
  // the line.
  if (x >= 255.0) return static_cast<float>(line[255]);
  const int b = static_cast<int>(x);
  return static_cast<float>(line[b] + (x - b) * (line[b + 1] - line[b]));
}
// Bytes are counted by channel_histograms and floats by level_histograms; both fill the same
// structure, so a template and a layer of different sample types can still be matched.
CoreStatus image_histograms(const LayerImage &image, const float *weights, int matched,
                            const OperationSettings &settings, ChannelHistograms *histograms,
                            const ProgressFn &progress) {
  if (image.type == SampleType::BYTES)
    return channel_histograms(image.bytes.get(), image.width, image.height, weights, image.channels, matched,
                              settings, histograms, progress);
  return level_histograms(image, weights, matched, settings, histograms, progress);
}

// Measures the layer and then remaps it. The pixels are changed only after the histograms have
// succeeded, so a failure leaves the image as it was.
CoreStatus match_image_to_histograms(LayerImage &image, const float *weights,
                                     const ChannelHistograms &template_histograms, int matched,
                                     const OperationSettings &settings, const ProgressFn &progress) {
  ChannelHistograms layer;
  const CoreStatus status = image_histograms(image, weights, matched, settings, &layer, progress);
  if (!status.ok) return status;
  remap_image_to_histograms(image, template_histograms, layer, settings.strength);
  return CoreStatus{};
}

// Changes the image in place from histograms taken earlier. layer_histograms must describe these
// very levels before the change. Byte images are remapped through tables that already include the
// strength, while float images go through interpolated lines and blend afterwards.
void remap_image_to_histograms(LayerImage &image, const ChannelHistograms &template_histograms,
                               const ChannelHistograms &layer_histograms, double strength) {
  if (image.type == SampleType::BYTES) {
    remap_pixels_to_histograms(image.bytes.get(), image.width, image.height, template_histograms, layer_histograms,
                               image.channels, strength);
    return;
  }
  const int channels = image.channels;
  // The level line of each remapped channel; the others keep their levels.
  std::vector<std::optional<LevelLine>> lines(static_cast<size_t>(channels));
  // The lines run through the whole change; the strength blends after them.
  const std::vector<std::optional<ByteTable>> tables =
      matched_byte_tables(template_histograms, layer_histograms, channels, 100.0);
  // A channel without a table gets no line, and the loop below then skips it.
  for (int c = 0; c < channels; ++c)
    if (tables[c]) lines[c] = level_line(tables[c]->data());
  float *levels = image.levels.get();
  const size_t row_samples = static_cast<size_t>(image.width) * channels;
  const bool blend = !full_strength(strength);
  // Bands cover separate rows and share only the finished lines, so they need no locking.
  parallel_rows(image.height, image.width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      float *row = levels + static_cast<size_t>(y) * row_samples;
      for (size_t i = 0; i < row_samples; i += channels)
        for (int c = 0; c < channels; ++c) {
          // A reference into the image: skipped channels, NaN and infinite samples keep their
          // exact value because nothing is written for them.
          float &level = row[i + c];
          if (!lines[c] || !std::isfinite(level)) continue;
          const float matched = interpolated_level(*lines[c], level);
          // The blend needs the old level, so it is computed before the assignment overwrites it.
          // At full strength the matched level is stored directly.
          level = blend ? static_cast<float>(blend_by_strength(level, matched, strength)) : matched;
        }
    }
  });
}
