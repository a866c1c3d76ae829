#include "color/color_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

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
  float *scratch[3];  // the blur's scratch pair, then the unblurred channel
};

// Channel `channel` as the levels its histogram is taken of: read straight
// into `dest`, or read into scratch[2] and blurred into `dest`.
void histogram_levels(const uint8_t *pixels, int width, int height, int bpp, int channel,
                      const float *weights, const ColorBlur *blur, float *dest,
                      const ProgressFn &progress) {
  const size_t row_stride = static_cast<size_t>(width) * bpp;
  if (!blur) {
    read_channel(height, dest, width, pixels, row_stride, bpp, channel);
    return;
  }
  read_channel(height, blur->scratch[2], width, pixels, row_stride, bpp, channel);
  blur_plane(dest, nullptr, blur->scratch[2], blur->scratch[0], blur->scratch[1], width, height,
             weights, blur->xsigma, blur->ysigma, 0.0f, 1.0f, progress);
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

  Plane template_plane = make_plane(template_width, template_height);
  Plane layer_plane = make_plane(width, height);
  // One scratch set serves both sizes: a blur only uses its first w x h values.
  std::vector<Plane> scratch;
  if (blurred)
    scratch.assign(3, make_plane(std::max(width, template_width), std::max(height, template_height)));
  ColorBlur blur{settings.color_xsigma, settings.color_ysigma, {}};
  for (size_t i = 0; i < scratch.size(); ++i) blur.scratch[i] = scratch[i].values.data();
  const ColorBlur *blur_or_none = blurred ? &blur : nullptr;
  // The table is applied to the unblurred levels, so the layer keeps its detail.
  const float *source = blurred ? blur.scratch[2] : layer_plane.values.data();
  const size_t row_stride = static_cast<size_t>(width) * bpp;

  for (int c = 0; c < bpp; ++c) {
    double template_histogram[LEVEL_BINS], layer_histogram[LEVEL_BINS];
    double template_sums[LEVEL_BINS], layer_sums[LEVEL_BINS], table[LEVEL_BINS];

    histogram_levels(template_pixels, template_width, template_height, bpp, c, template_weights,
                     blur_or_none, template_plane.values.data(), progress);
    const double template_total = level_histogram(template_height, template_histogram,
                                                  template_plane.values.data(), template_width,
                                                  template_weights);
    histogram_levels(pixels, width, height, bpp, c, weights, blur_or_none,
                     layer_plane.values.data(), progress);
    const double layer_total =
        level_histogram(height, layer_histogram, layer_plane.values.data(), width, weights);
    // A black mask leaves a histogram without information; matching it would
    // turn the whole channel to 0.
    if (!(template_total > 0.0) || !(layer_total > 0.0)) continue;

    cumulative_sums(template_histogram, template_sums);
    cumulative_sums(layer_histogram, layer_sums);
    build_level_table(template_sums, layer_sums, table);
    remap_levels(source, layer_plane.values.data(), layer_plane.values.size(), table);
    write_channel(height, pixels, c, width, row_stride, bpp, layer_plane.values.data());
  }
  return CoreStatus{};
}
