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
    PreviewTemplate templ;
    const std::string refused = template_refusal(item_facts(settings->template_));
    Gimp2LayerHost reader = host();
    templ.read = refused.empty() ? reader.read_layer(LayerRole::TEMPLATE, &templ.image) : core_failure(refused);
    if (templ.read.ok) templ.weights = reader.read_mask(LayerRole::TEMPLATE, templ.image.width, templ.image.height);
    return templ;
  }
};

namespace {

// "invalidated": the visible part of the latest result.
void draw_visible_part(GimpPreview *preview, gpointer data) {
  auto *pane = static_cast<PreviewPane *>(data);
  gint x, y, width, height;
  gimp_preview_get_position(preview, &x, &y);
  gimp_preview_get_size(preview, &width, &height);
  std::vector<uint8_t> part;
  int channels = 0;
  pane->controller->read_shown([&](const LayerImage &pixels) {
    part = visible_part(pixels, x, y, width, height);
    channels = pixels.channels;
  });
  // No channels: nothing is shown once OK has finished.
  if (channels == 0 || part.size() != static_cast<size_t>(width) * height * channels) return;
  gimp_preview_draw_buffer(preview, part.data(), width * channels);
}

}  // namespace

PreviewPane *create_preview_pane(FilterSettings *settings, ExtendedRecord *extended, bool shown) {
  auto *pane = new PreviewPane();
  pane->settings = settings;
  pane->extended = extended;
  pane->layer.reset(gimp_drawable_get(settings->drawable));
  if (settings->drawable_mask >= 0) pane->mask.reset(gimp_drawable_get(settings->drawable_mask));

  Gimp2LayerHost host = pane->host();
  LayerImage layer;
  host.read_layer(LayerRole::LAYER, &layer);
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  pane->controller = std::make_unique<PreviewController>(*pane, std::move(layer), std::move(weights),
                                                         host.thread_count());

  GtkWidget *preview = gimp_drawable_preview_new_from_drawable_id(settings->drawable);
  gimp_preview_set_update(GIMP_PREVIEW(preview), shown);
  pane->lay_out(preview, G_CALLBACK(draw_visible_part), pane);

  pane->controller->refresh();
  return pane;
}

GtkWidget *preview_pane_widget(PreviewPane *pane) { return pane->box; }

void preview_settings_edited(gpointer pane) { static_cast<PreviewPane *>(pane)->controller->refresh(); }

bool preview_pane_shown(PreviewPane *pane) { return pane->preview_on(); }

bool preview_pane_finish(PreviewPane *pane, LayerImage *result) { return pane->controller->finish(result); }

void destroy_preview_pane(PreviewPane *pane) { delete pane; }
