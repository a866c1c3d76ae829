// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/gimp3_layer_host.h"

#include <string>

#include "core/operations/refusals.h"
#include "hosts/gimp3/drawable_pixels.h"
#include "hosts/gimp3/item_facts.h"

// Moves pixels and mask weights between GIMP's drawables and the operation, choosing the drawable
// by role; the layer is both read and written, the template only read.
CoreStatus Gimp3LayerHost::read_layer(LayerRole role, LayerImage *image) {
  if (role == LayerRole::LAYER) {
    *image = read_drawable_image(layer_);
    image->alpha_locked = gimp_layer_get_lock_alpha(GIMP_LAYER(layer_));
    return CoreStatus{};
  }
  // Checked before any pixel is read, so a refused template leaves `image` as it was.
  const std::string problem = template_problem(item_facts(template_));
  if (!problem.empty()) return core_failure(unchanged_layer(problem));
  *image = read_drawable_image(template_);
  return CoreStatus{};
}

std::vector<float> Gimp3LayerHost::read_mask(LayerRole role, int width, int height) {
  GimpDrawable *owner = role == LayerRole::LAYER ? layer_ : template_;
  // A template may be null or a channel: both leave with no weights before the GIMP_LAYER cast.
  if (!owner || !gimp_item_is_layer(GIMP_ITEM(owner))) return std::vector<float>();
  GimpLayerMask *mask = gimp_layer_get_mask(GIMP_LAYER(owner));
  return read_fitting_weights(mask ? GIMP_DRAWABLE(mask) : nullptr, width, height);
}

CoreStatus Gimp3LayerHost::write_result(const LayerImage &image) { return write_drawable_image(layer_, image); }
