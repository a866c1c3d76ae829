// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/preview_pane.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <memory>
#include <string>
#include <vector>

#include "core/operations/refusals.h"
#include "hosts/common/gimp_preview_side.h"
#include "hosts/common/preview/visible_part.h"
#include "hosts/gimp2/drawable_handle.h"
#include "hosts/gimp2/gimp2_layer_host.h"
#include "hosts/gimp2/item_facts.h"

// Connects the dialog's settings to a PreviewController that computes the preview.
// create_preview_pane reads the layer and its mask once, hands their pixels to the controller,
// lays out the zoom preview and asks for the first result; preview_settings_edited asks again
// after an edit. The controller is given the pane itself, which supplies the current key and the
// template through its overrides. The destructor drops the controller first, because it belongs to
// the base and would otherwise outlive the layer and mask handles.
struct PreviewPane : GimpPreviewSide {
  ~PreviewPane() override { controller.reset(); }

  FilterSettings *settings = nullptr;
  ExtendedRecord *extended = nullptr;
  DrawableHandle layer;
  DrawableHandle mask;

  Gimp2LayerHost host() const { return Gimp2LayerHost(layer.get(), mask.get(), *settings, -1); }

  PreviewKey current_key() override {
    PreviewKey key;
    key.settings = operation_settings_of(*settings, *extended);
    key.template_layer = settings->template_;
    key.template_mask = settings->template_mask;
    return key;
  }

  // An indexed template fails here as OK's run refuses it.
  PreviewTemplate read_template() override {
    Gimp2LayerHost reader = host();
    return read_preview_template(reader, template_refusal(item_facts(settings->template_)));
  }
};

namespace {

// "invalidated": what the zoom preview shows of the latest result.
void draw_view(GimpPreview *, gpointer data) {
  static_cast<PreviewPane *>(data)->draw_shown(visible_part);
}

}  // namespace

PreviewPane *create_preview_pane(FilterSettings *settings, ExtendedRecord *extended, bool shown) {
  auto *pane = new PreviewPane();
  pane->settings = settings;
  pane->extended = extended;
  pane->layer.reset(gimp_drawable_get(settings->drawable));
  // A negative id means the layer has no mask; the handle then stays empty.
  if (settings->drawable_mask >= 0) pane->mask.reset(gimp_drawable_get(settings->drawable_mask));

  Gimp2LayerHost host = pane->host();
  LayerImage layer;
  host.read_layer(LayerRole::LAYER, &layer);
  // Kept for set_extents, since the layer is moved into the controller before that call.
  const int layer_width = layer.width, layer_height = layer.height;
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  pane->controller = std::make_unique<PreviewController>(*pane, std::move(layer), std::move(weights),
                                                         host.thread_count());

  GtkWidget *preview = gimp_zoom_preview_new_from_drawable_id(settings->drawable);
  // False when the selection does not touch the layer; set_extents is told so along with the
  // layer's size.
  const bool meets = gimp_drawable_mask_intersect(settings->drawable, &pane->extent_x, &pane->extent_y,
                                                  &pane->extent_width, &pane->extent_height);
  pane->set_extents(meets, layer_width, layer_height);
  gimp_preview_set_update(GIMP_PREVIEW(preview), shown);
  pane->lay_out(preview, G_CALLBACK(draw_view), pane);

  // Comes last, once the extents and widgets that a drawn result relies on are in place.
  pane->controller->refresh();
  return pane;
}

GtkWidget *preview_pane_widget(PreviewPane *pane) { return pane->box; }

// Takes a plain pointer because it is passed to watch_settings as a callback, with the pane as its
// data.
void preview_settings_edited(gpointer pane) { static_cast<PreviewPane *>(pane)->controller->refresh(); }

bool preview_pane_shown(PreviewPane *pane) { return pane->preview_on(); }

bool preview_pane_finish(PreviewPane *pane, LayerImage *result) { return pane->controller->finish(result); }

// The pane came from new, so it must be deleted here, once, and not used afterwards.
void destroy_preview_pane(PreviewPane *pane) { delete pane; }
