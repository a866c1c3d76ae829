// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/filter_layer_host.h"

// Moves levels between GEGL's buffers and the core's images. A run first reads the whole extent
// into a newly made image, then writes its result over the same extent in the same format, with
// rows packed without padding.
CoreStatus FilterLayerHost::read_layer(LayerRole role, LayerImage *image) {
  if (role != LayerRole::LAYER) return core_failure("Pellisand: a GEGL operation has no template layer");
  *image = make_level_image(extent_.width, extent_.height, babl_format_get_n_components(format_), unbounded_);
  gegl_buffer_get(input_, &extent_, 1.0, format_, image->levels.get(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  return CoreStatus{};
}

// `image` must have the extent's size and the format's component count, as the copy takes both
// from the host.
CoreStatus FilterLayerHost::write_result(const LayerImage &image) {
  gegl_buffer_set(output_, &extent_, 0, format_, image.levels.get(), GEGL_AUTO_ROWSTRIDE);
  return CoreStatus{};
}

int FilterLayerHost::thread_count() {
  gint threads = 0;
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  return threads;
}
