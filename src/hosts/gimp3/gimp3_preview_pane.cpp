// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/gimp3_preview_pane.h"

#include <libgimp/gimpui.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/operations/refusals.h"
#include "hosts/common/gimp_preview_side.h"
#include "hosts/gimp3/config_settings.h"
#include "hosts/gimp3/dialog_preview_key.h"
#include "hosts/gimp3/drawable_pixels.h"
#include "hosts/gimp3/gimp3_layer_host.h"
#include "hosts/gimp3/item_facts.h"

// Ties GIMP's zoom preview to a PreviewController. Creation reads the layer's pixels and mask once
// and hands them over; the controller gets the current key and the template through the pane's
// overrides. Edits go to refresh(), drawing goes through draw_view, and OK collects the result
// with finish(). `config` and `layer` are borrowed, and are set before the controller is made.
struct Gimp3PreviewPane : GimpPreviewSide {
  // The controller was given a reference to this pane, so it ends first, while the overrides below
  // still exist.
  ~Gimp3PreviewPane() override { controller.reset(); }

  GimpProcedureConfig *config = nullptr;
  GimpDrawable *layer = nullptr;
  std::function<int()> method_shown;

  // The config's template, with a reference to drop.
  GimpDrawable *template_of() const {
    GimpDrawable *templ = nullptr;
    g_object_get(config, config_property(procedure_parameter(PARAM_TEMPLATE)), &templ, nullptr);
    return templ;
  }

  // The method is asked for anew each time, since switching pages does not write it to the config.
  PreviewKey current_key() override { return dialog_preview_key(config, method_shown()); }

  // An indexed template fails here as OK's run refuses it.
  PreviewTemplate read_template() override {
    GimpDrawable *templ = template_of();
    Gimp3LayerHost host(layer, templ);
    PreviewTemplate read = read_preview_template(host, template_refusal(item_facts(templ)));
    // Dropped only after the read, as `host` holds a bare pointer to the template.
    if (templ) g_object_unref(templ);
    return read;
  }
};

namespace {

// "invalidated": what the zoom preview shows of the latest result.
void draw_view(GimpPreview *, gpointer data) {
  auto *pane = static_cast<Gimp3PreviewPane *>(data);
  pane->draw_shown([pane](const LayerImage &pixels, int x, int y, int width, int height) {
    return preview_bytes(pane->layer, pixels, x, y, width, height);
  });
}

}  // namespace

Gimp3PreviewPane *create_gimp3_preview_pane(GimpProcedureConfig *config, GimpDrawable *layer,
                                            std::function<int()> method_shown) {
  auto *pane = new Gimp3PreviewPane();
  pane->config = config;
  pane->layer = layer;
  pane->method_shown = std::move(method_shown);

  // Only the LAYER role is read through this host, so it needs no template.
  Gimp3LayerHost host(layer, nullptr);
  LayerImage image;
  host.read_layer(LayerRole::LAYER, &image);
  // Kept aside because `image` is moved into the controller before set_extents needs its size.
  const int layer_width = image.width, layer_height = image.height;
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, image.width, image.height);
  pane->controller = std::make_unique<PreviewController>(*pane, std::move(image), std::move(weights),
                                                         host.thread_count());

  GtkWidget *preview = gimp_zoom_preview_new_from_drawable(layer);
  // Without a selection the extent is the whole layer; a selection that misses the layer gives
  // false.
  const bool meets = gimp_drawable_mask_intersect(layer, &pane->extent_x, &pane->extent_y,
                                                  &pane->extent_width, &pane->extent_height);
  pane->set_extents(meets, layer_width, layer_height);
  // The config's value is copied to the preview at once; later a change on either side sets the
  // other.
  g_object_bind_property(config, "preview", preview, "update",
                         static_cast<GBindingFlags>(G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE));
  pane->lay_out(preview, G_CALLBACK(draw_view), pane);

  // Asks for the first result without waiting for an edit, once extents and widgets are in place.
  pane->controller->refresh();
  return pane;
}

GtkWidget *gimp3_preview_pane_widget(Gimp3PreviewPane *pane) { return pane->box; }

void gimp3_preview_pane_edited(Gimp3PreviewPane *pane) { pane->controller->refresh(); }

bool gimp3_preview_pane_finish(Gimp3PreviewPane *pane, LayerImage *result) {
  return pane->controller->finish(result);
}

void destroy_gimp3_preview_pane(Gimp3PreviewPane *pane) { delete pane; }
