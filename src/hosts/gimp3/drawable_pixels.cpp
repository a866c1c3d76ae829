// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/drawable_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/planes/channel_conversion.h"
#include "hosts/common/mask_weights.h"
#include "hosts/common/preview/visible_part.h"

namespace {

// Moves whole drawables between GIMP and the core's LayerImage, the form chosen by the type of the
// first component. 8-bit pixels pass as they are, u32 is scaled here, and other precisions go
// through babl as float in the drawable's own model and space. Writing goes back the same way into
// the shadow buffer, which GIMP then merges. Mask weights and preview bytes start from these same
// forms, so a change to float_format() reaches reader, writer and preview together.
std::string component_of(const Babl *format) { return babl_get_name(babl_format_get_type(format, 0)); }

// The drawable's own model and transfer curve with float components. Not
// for u32: babl's u32 conversions round (tested), so those are done here.
const Babl *float_format(const Babl *own) {
  const std::string name = std::string(babl_get_name(babl_format_get_model(own))) + " float";
  return babl_format_with_space(name.c_str(), own);
}

GeglRectangle extent_of(GimpDrawable *drawable) {
  return GeglRectangle{0, 0, gimp_drawable_get_width(drawable), gimp_drawable_get_height(drawable)};
}

// Lines are packed without padding, so `to` must have room for width * height pixels of `format`.
void get_pixels(GimpDrawable *drawable, const Babl *format, void *to) {
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle extent = extent_of(drawable);
  gegl_buffer_get(buffer, &extent, 1.0, format, to, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
}

// The 8-bit perceptual format of the drawable's model and space.
const Babl *preview_format(GimpDrawable *drawable, int channels) {
  // Indexed by channels - 1, so channels must be 1 to 4: 2 picks "Y'A u8", 4 picks "R'G'B'A u8".
  static const char *const names[] = {"Y' u8", "Y'A u8", "R'G'B' u8", "R'G'B'A u8"};
  return babl_format_with_space(names[channels - 1], gimp_drawable_get_format(drawable));
}

// A double, since a float has 24 significant bits and would round this to 4294967296.
constexpr double U32_MAX = 4294967295.0;

}  // namespace

LayerImage read_drawable_image(GimpDrawable *drawable) {
  const Babl *own = gimp_drawable_get_format(drawable);
  const std::string component = component_of(own);
  const int width = gimp_drawable_get_width(drawable);
  const int height = gimp_drawable_get_height(drawable);
  const int channels = babl_format_get_n_components(own);
  if (component == "u8") {
    LayerImage image = make_layer_image(width, height, channels);
    get_pixels(drawable, own, image.bytes.get());
    return image;
  }
  const bool floating = component == "half" || component == "float" || component == "double";
  LayerImage image = make_level_image(width, height, channels, floating);
  if (component == "u32") {
    std::vector<uint32_t> words(image.sample_count());
    get_pixels(drawable, own, words.data());
    // Divided in double and narrowed to float only afterwards: the word 2147483648 gives about
    // 0.5.
    for (size_t i = 0; i < words.size(); ++i) image.levels[i] = static_cast<float>(words[i] / U32_MAX);
  } else {
    get_pixels(drawable, float_format(own), image.levels.get());
  }
  return image;
}

CoreStatus write_drawable_image(GimpDrawable *drawable, const LayerImage &image) {
  const Babl *own = gimp_drawable_get_format(drawable);
  const GeglRectangle extent = extent_of(drawable);
  GeglBuffer *shadow = gimp_drawable_get_shadow_buffer(drawable);
  if (image.type == SampleType::BYTES) {
    gegl_buffer_set(shadow, &extent, 0, own, image.bytes.get(), GEGL_AUTO_ROWSTRIDE);
  } else if (component_of(own) == "u32") {
    std::vector<uint32_t> words(image.sample_count());
    for (size_t i = 0; i < words.size(); ++i) {
      const float level = image.levels[i];
      // The cast to uint32_t cannot hold levels outside 0 .. 1, so 1.25 becomes 1.0 and -0.5
      // becomes 0.
      const double clamped = level > 0.0f ? (level < 1.0f ? level : 1.0) : 0.0;  // NaN becomes 0
      words[i] = static_cast<uint32_t>(std::lround(clamped * U32_MAX));
    }
    gegl_buffer_set(shadow, &extent, 0, own, words.data(), GEGL_AUTO_ROWSTRIDE);
  } else {
    gegl_buffer_set(shadow, &extent, 0, float_format(own), image.levels.get(), GEGL_AUTO_ROWSTRIDE);
  }
  // The merge happens in GIMP's own process, so the written tiles must have reached it by then.
  gegl_buffer_flush(shadow);
  g_object_unref(shadow);
  if (!gimp_drawable_merge_shadow(drawable, TRUE))
    return core_failure(std::string("Pellisand: GIMP refused to take the result into the layer (") +
                        gimp_pdb_get_last_error(gimp_get_pdb()) + "); the layer is unchanged");
  gimp_drawable_update(drawable, 0, 0, extent.width, extent.height);
  return CoreStatus{};
}

std::vector<float> read_fitting_weights(GimpDrawable *mask, int width, int height) {
  if (!mask || gimp_drawable_get_width(mask) != width || gimp_drawable_get_height(mask) != height) return {};
  const Babl *own = gimp_drawable_get_format(mask);
  if (babl_format_get_n_components(own) != 1) return {};
  // For a precision other than u8, read_drawable_image() fills levels and not bytes, so
  // image.levels can be used here.
  if (component_of(own) != "u8") {
    const LayerImage image = read_drawable_image(mask);
    return mask_weights(image.levels.get(), image.sample_count());
  }
  // GIMP keeps an 8-bit mask in linear light; GIMP 2.10's pixel regions hand
  // it over as perceptual bytes, the levels a mask file holds, and so it is read here.
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height);
  // A format named without a space takes babl's default sRGB curve, not the curve of the image's
  // profile.
  get_pixels(mask, babl_format("Y' u8"), bytes.data());
  std::vector<float> weights(bytes.size());
  read_channel(height, weights.data(), width, bytes.data(), static_cast<size_t>(width), 1, 0);
  return weights;
}

std::vector<uint8_t> preview_bytes(GimpDrawable *drawable, const LayerImage &image, int x, int y, int width,
                                   int height) {
  // On a 100 pixel wide image, x = 90 with width 20 ends at 110 and gives an empty result; nothing
  // is cut to fit.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > image.width || y + height > image.height)
    return std::vector<uint8_t>();
  if (image.type == SampleType::BYTES) return visible_part(image, x, y, width, height);
  // Levels: the visible part through babl, from the float form read_drawable_image gives.
  const int channels = image.channels;
  const size_t line = static_cast<size_t>(width) * channels;
  std::vector<float> levels(line * height);
  // Lines lie image.width pixels apart in the image but only width apart in the copy: with 3
  // channels, a 100 pixel wide image, x = 5 and y = 10, row 2 is read from sample (12 * 100 + 5) *
  // 3 = 3615.
  for (int row = 0; row < height; ++row)
    std::memcpy(&levels[row * line], image.levels.get() + (static_cast<size_t>(y + row) * image.width + x) * channels,
                line * sizeof(float));
  std::vector<uint8_t> bytes(levels.size());
  // Holds for a u32 drawable too, whose levels are its own encoded values scaled to 0 .. 1.
  const Babl *from = float_format(gimp_drawable_get_format(drawable));
  // babl counts pixels here, not samples, hence width * height without the channels.
  babl_process(babl_fish(from, preview_format(drawable, channels)), levels.data(), bytes.data(),
               static_cast<long>(width) * height);
  return bytes;
}
