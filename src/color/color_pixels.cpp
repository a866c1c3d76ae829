#include "color/color_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "color/byte_levels.h"
#include "color/level_histogram.h"
#include "color/level_table.h"
#include "planes/blur_kernel.h"
#include "planes/blur_plane.h"
#include "planes/channel_conversion.h"
#include "planes/plane.h"

namespace {

struct ColorBlur {
  float xsigma;
  float ysigma;
  float *planes[4];  // the blur's scratch pair, the unblurred channel, the blurred one
};

// The histogram of channel `channel`: of its levels as they are, or of the
// levels blurred. Returns the total weight.
double channel_histogram(const uint8_t *pixels, int width, int height, int bpp, int channel,
                         const float *weights, const ColorBlur *blur, double *histogram,
                         const ProgressFn &progress) {
  if (!blur) return byte_level_histogram(pixels, width, height, bpp, channel, weights, histogram);
  const size_t row_stride = static_cast<size_t>(width) * bpp;
  read_channel(height, blur->planes[2], width, pixels, row_stride, bpp, channel);
  blur_plane(blur->planes[3], nullptr, blur->planes[2], blur->planes[0], blur->planes[1], width,
             height, weights, blur->xsigma, blur->ysigma, 0.0f, 1.0f, progress);
  return level_histogram(height, histogram, blur->planes[3], width, weights);
}

CoreStatus refuse_sigmas(const FilterSettings &settings) {
  char message[160];
  std::snprintf(message, sizeof message,
                "Pellisand: the colour blur sigmas %g and %g do not fit the blur kernel",
                static_cast<double>(settings.color_xsigma),
                static_cast<double>(settings.color_ysigma));
  return core_failure(message);
}

}  // namespace

CoreStatus match_pixels_to_template(uint8_t *pixels, int width, int height, const float *weights,
                                    const uint8_t *template_pixels, int template_width,
                                    int template_height, const float *template_weights, int bpp,
                                    const FilterSettings &settings, const ProgressFn &progress) {
  const bool blurred = settings.color_blur != 0;
  if (blurred && !(blur_sigma_is_valid(settings.color_xsigma) &&
                   blur_sigma_is_valid(settings.color_ysigma)))
    return refuse_sigmas(settings);

  // One set of planes serves both sizes: a blur only uses its first w x h
  // values, and writes each of them whole before reading it.
  std::unique_ptr<float[]> planes[4];
  ColorBlur blur{settings.color_xsigma, settings.color_ysigma, {}};
  if (blurred)
    for (int i = 0; i < 4; ++i) {
      planes[i] = make_unfilled_plane(std::max(width, template_width), std::max(height, template_height));
      blur.planes[i] = planes[i].get();
    }
  const ColorBlur *blur_or_none = blurred ? &blur : nullptr;

  for (int c = 0; c < bpp; ++c) {
    double template_histogram[LEVEL_BINS], layer_histogram[LEVEL_BINS];
    double template_sums[LEVEL_BINS], layer_sums[LEVEL_BINS], table[LEVEL_BINS];
    const double template_total =
        channel_histogram(template_pixels, template_width, template_height, bpp, c,
                          template_weights, blur_or_none, template_histogram, progress);
    const double layer_total = channel_histogram(pixels, width, height, bpp, c, weights,
                                                 blur_or_none, layer_histogram, progress);
    // A black mask leaves a histogram without information; matching it would
    // turn the whole channel to 0.
    if (!(template_total > 0.0) || !(layer_total > 0.0)) continue;

    cumulative_sums(template_histogram, template_sums);
    cumulative_sums(layer_histogram, layer_sums);
    build_level_table(template_sums, layer_sums, table);
    // The table is applied to the unblurred levels, so the layer keeps its detail.
    uint8_t table_bytes[256];
    level_table_bytes(table, table_bytes);
    remap_channel_bytes(pixels, width, height, bpp, c, table_bytes);
  }
  return CoreStatus{};
}
