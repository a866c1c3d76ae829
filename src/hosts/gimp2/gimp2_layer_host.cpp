// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/gimp2_layer_host.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/operations/refusals.h"
#include "hosts/gimp2/drawable_handle.h"
#include "hosts/gimp2/gegl_pixels.h"
#include "hosts/gimp2/item_facts.h"
#include "hosts/gimp2/layer_pixels.h"

namespace {

CoreStatus refuse(const std::string &reason) { return core_failure(unchanged_layer(reason)); }

// 8-bit drawables keep the pixel regions and their bytes; every other
// precision is read as its own float levels.
LayerImage read_drawable(GimpDrawable *drawable) {
  if (has_high_precision(drawable->drawable_id)) return read_drawable_levels(drawable->drawable_id);
  return read_drawable_pixels(drawable);
}

std::vector<float> read_mask_of(GimpDrawable *mask, int width, int height) {
  if (mask && has_high_precision(mask->drawable_id))
    return read_fitting_mask_levels(mask->drawable_id, width, height);
  return read_fitting_mask(mask, width, height);
}

}  // namespace

Gimp2LayerHost::Gimp2LayerHost(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings,
                               gint32 named_template)
    : layer_(layer),
      mask_(mask),
      template_(settings.template_),
      template_mask_(settings.template_mask),
      named_template_(named_template) {}

CoreStatus Gimp2LayerHost::read_layer(LayerRole role, LayerImage *image) {
  if (role == LayerRole::LAYER) {
    *image = read_drawable(layer_);
    image->alpha_locked = gimp_layer_get_lock_alpha(layer_->drawable_id);
    return CoreStatus{};
  }
  // A call's template that is no layer is held as -1; its id says what it is.
  LayerFacts facts = item_facts(template_ >= 0 ? template_ : named_template_);
  if (template_ < 0 && facts.kind == ItemKind::LAYER) facts = LayerFacts();
  const std::string problem = template_problem(facts);
  if (!problem.empty()) return refuse(problem);
  const DrawableHandle templ(gimp_drawable_get(template_));
  if (!templ) return refuse("the template " + std::to_string(template_) + " cannot be read");
  *image = read_drawable(templ.get());
  return CoreStatus{};
}

std::vector<float> Gimp2LayerHost::read_mask(LayerRole role, int width, int height) {
  if (role == LayerRole::LAYER) return read_mask_of(mask_, width, height);
  // The template's mask id may come from stored settings and have gone stale.
  if (template_mask_ < 0 || !gimp_item_is_valid(template_mask_) || !gimp_item_is_drawable(template_mask_))
    return std::vector<float>();
  const DrawableHandle template_mask(gimp_drawable_get(template_mask_));
  return read_mask_of(template_mask.get(), width, height);
}

CoreStatus Gimp2LayerHost::write_result(const LayerImage &image) {
  if (image.type == SampleType::LEVELS) return write_layer_levels(layer_->drawable_id, image);
  return write_layer_pixels(layer_, image);
}

void Gimp2LayerHost::report_progress(double position) { gimp_progress_update(position); }

int Gimp2LayerHost::thread_count() {
  // libgimp 2.10 has no call for it; the preference is readable as gimprc.
  gchar *value = gimp_gimprc_query("num-processors");
  const long count = value ? std::strtol(value, nullptr, 10) : 0;
  g_free(value);
  return count >= 1 && count <= 1024 ? static_cast<int>(count) : 0;
}
