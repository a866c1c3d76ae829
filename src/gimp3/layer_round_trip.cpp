#include "gimp3/layer_round_trip.h"

#include <cstdlib>
#include <string>

namespace {

// The drawable's own model and transfer curve in floating point: float, or
// double for double layers. 32-bit integer layers stay in their own format:
// babl's u32 to double conversions round (tested), so the host converts
// those components itself.
const Babl *working_format(GimpDrawable *drawable) {
  const Babl *own = gimp_drawable_get_format(drawable);
  const std::string component = babl_get_name(babl_format_get_type(own, 0));
  if (component == "u32") return own;
  const char *precision = component == "double" ? " double" : " float";
  const std::string name = std::string(babl_get_name(babl_format_get_model(own))) + precision;
  return babl_format_with_space(name.c_str(), own);
}

}  // namespace

bool round_trip_layer(GimpDrawable *drawable) {
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle extent = *gegl_buffer_get_extent(buffer);
  const Babl *format = working_format(drawable);
  const size_t bytes = static_cast<size_t>(extent.width) * extent.height * babl_format_get_bytes_per_pixel(format);
  void *pixels = std::malloc(bytes);
  if (!pixels) {
    g_object_unref(buffer);
    return false;
  }
  gegl_buffer_get(buffer, &extent, 1.0, format, pixels, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);

  GeglBuffer *shadow = gimp_drawable_get_shadow_buffer(drawable);
  gegl_buffer_set(shadow, &extent, 0, format, pixels, GEGL_AUTO_ROWSTRIDE);
  std::free(pixels);
  gegl_buffer_flush(shadow);
  g_object_unref(shadow);
  gimp_drawable_merge_shadow(drawable, TRUE);
  gimp_drawable_update(drawable, extent.x, extent.y, extent.width, extent.height);
  return true;
}
