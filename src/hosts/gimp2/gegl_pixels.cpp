// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/gegl_pixels.h"

#include <gegl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hosts/common/mask_weights.h"
#include "hosts/gimp2/precision_query.h"
#include "hosts/gimp2/shadow_merge.h"

namespace {


// 32-bit integer levels do not all fit a float exactly: GEGL converts them
// through double, which rounds each to its nearest float.
bool needs_double(GimpPrecision p) { return p == GIMP_PRECISION_U32_LINEAR || p == GIMP_PRECISION_U32_GAMMA; }

// The drawable's own model and space with float (or double) components.
const Babl *level_format(gint32 drawable, bool wide) {
  const Babl *own = gimp_drawable_get_format(drawable);
  const std::string name = std::string(babl_get_name(babl_format_get_model(own))) + (wide ? " double" : " float");
  return babl_format_with_space(name.c_str(), own);
}

struct Unref {
  void operator()(GeglBuffer *buffer) const { g_object_unref(buffer); }
};
using BufferHandle = std::unique_ptr<GeglBuffer, Unref>;

// Rows per transfer through a double scratch buffer of at most 16 MiB.
int strip_rows(int width, int channels) {
  const size_t row = static_cast<size_t>(width) * channels * sizeof(double);
  return static_cast<int>(std::max<size_t>(1, (size_t{16} << 20) / std::max<size_t>(row, 1)));
}

// Wide levels pass through GEGL as doubles, a strip of rows at a time, so
// that the double copy stays small: visit(part, first level, level count).
template <typename Visit>
void for_each_strip(int width, int height, int channels, Visit visit) {
  const int rows = std::min(height, strip_rows(width, channels));
  std::vector<double> strip(static_cast<size_t>(rows) * width * channels);
  for (int y = 0; y < height; y += rows) {
    const GeglRectangle part = {0, y, width, std::min(rows, height - y)};
    visit(part, static_cast<size_t>(y) * width * channels, static_cast<size_t>(part.height) * width * channels,
          strip.data());
  }
}

void get_levels(GeglBuffer *buffer, gint32 drawable, bool wide, float *levels, int width, int height,
                int channels) {
  if (!wide) {
    const GeglRectangle all = {0, 0, width, height};
    gegl_buffer_get(buffer, &all, 1.0, level_format(drawable, false), levels, GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
    return;
  }
  const Babl *format = level_format(drawable, true);
  for_each_strip(width, height, channels, [&](const GeglRectangle &part, size_t first, size_t count, double *strip) {
    gegl_buffer_get(buffer, &part, 1.0, format, strip, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    std::transform(strip, strip + count, levels + first, [](double level) { return static_cast<float>(level); });
  });
}

void set_levels(GeglBuffer *buffer, gint32 drawable, bool wide, const float *levels, int width, int height,
                int channels) {
  if (!wide) {
    const GeglRectangle all = {0, 0, width, height};
    gegl_buffer_set(buffer, &all, 0, level_format(drawable, false), levels, GEGL_AUTO_ROWSTRIDE);
    return;
  }
  const Babl *format = level_format(drawable, true);
  for_each_strip(width, height, channels, [&](const GeglRectangle &part, size_t first, size_t count, double *strip) {
    std::copy(levels + first, levels + first + count, strip);
    gegl_buffer_set(buffer, &part, 0, format, strip, GEGL_AUTO_ROWSTRIDE);
  });
}

int channel_count(gint32 drawable) {
  return (gimp_drawable_is_rgb(drawable) ? 3 : 1) + (gimp_drawable_has_alpha(drawable) ? 1 : 0);
}

}  // namespace

void start_gegl() {
  static bool started = false;
  if (started) return;
  // Only buffers are used, none of GEGL's operations: an empty module path
  // spares loading them, about a third of gegl_init's half second.
  g_setenv("GEGL_PATH", "", FALSE);
  gegl_init(nullptr, nullptr);
  started = true;
}

bool has_high_precision(gint32 drawable) {
  const GimpPrecision p = drawable_precision(drawable);
  return p >= GIMP_PRECISION_U16_LINEAR && p <= GIMP_PRECISION_DOUBLE_GAMMA;
}

LayerImage read_drawable_levels(gint32 drawable) {
  start_gegl();
  const GimpPrecision p = drawable_precision(drawable);
  LayerImage image = make_level_image(gimp_drawable_width(drawable), gimp_drawable_height(drawable),
                                      channel_count(drawable), p >= GIMP_PRECISION_HALF_LINEAR);
  const BufferHandle buffer(gimp_drawable_get_buffer(drawable));
  get_levels(buffer.get(), drawable, needs_double(p), image.levels.get(), image.width, image.height, image.channels);
  return image;
}

CoreStatus write_layer_levels(gint32 layer, const LayerImage &levels) {
  start_gegl();
  {
    const BufferHandle shadow(gimp_drawable_get_shadow_buffer(layer));
    set_levels(shadow.get(), layer, needs_double(drawable_precision(layer)), levels.levels.get(), levels.width, levels.height, levels.channels);
    gegl_buffer_flush(shadow.get());
  }
  return merge_shadow(layer, levels.width, levels.height);
}

std::vector<float> read_fitting_mask_levels(gint32 mask, int width, int height) {
  if (gimp_drawable_width(mask) != width || gimp_drawable_height(mask) != height || channel_count(mask) != 1)
    return std::vector<float>();
  const LayerImage levels = read_drawable_levels(mask);
  return mask_weights(levels.levels.get(), levels.sample_count());
}
