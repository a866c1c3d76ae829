/*
 * Shows the filter's result inside the dialog and links GTK with the controller that computes it.
 * The pane reads the layer and its mask once, at creation, and hands them over; the controller
 * calls back for the current settings, the template, the busy row and redraws. Notice of a settled
 * computation goes through an idle call, so it is handled on the main loop. The settings and the
 * extended record stay the caller's and must outlive the pane.
 */
#include "plugin/dialog/preview_pane.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/drawable_handle.h"
#include "plugin/gimp2_layer_host.h"
#include "plugin/item_facts.h"
#include "preview/preview_controller.h"
#include "preview/visible_part.h"
#include "operations/refusals.h"

struct PreviewPane : PreviewPaneSide {
  FilterSettings *settings = nullptr;
  ExtendedRecord *extended = nullptr;
  DrawableHandle layer;
  DrawableHandle mask;
  GtkWidget *box = nullptr;
  GtkWidget *preview = nullptr;
  GtkWidget *busy_row = nullptr;
  GtkWidget *spinner = nullptr;
  // Last, so that it goes first: it stops its worker and drops the queued
  // calls while the pane it calls back is still whole.
  std::unique_ptr<PreviewController> controller;

  // Made afresh for each use from the settings as they are now. The last argument is -1 because
  // only a non-interactive call names a template by parameter.
  Gimp2LayerHost host() const { return Gimp2LayerHost(layer.get(), mask.get(), *settings, -1); }

  // Reads the live settings through the shared pointers, so an edit in the dialog shows in the
  // next key without being passed on.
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
    // A refused template is not read at all, and the refusal becomes the read status. The mask is
    // asked for only after a good read, because its expected size is that of the image just read.
    templ.read = refused.empty() ? reader.read_layer(LayerRole::TEMPLATE, &templ.image) : core_failure(refused);
    if (templ.read.ok) templ.weights = reader.read_mask(LayerRole::TEMPLATE, templ.image.width, templ.image.height);
    return templ;
  }

  bool preview_on() override { return gimp_preview_get_update(GIMP_PREVIEW(preview)); }

  void show_busy(bool busy) override {
    if (busy) {
      gtk_widget_show_all(busy_row);
      gtk_spinner_start(GTK_SPINNER(spinner));
    } else {
      gtk_spinner_stop(GTK_SPINNER(spinner));
      gtk_widget_hide(busy_row);
    }
  }

  void redraw() override { gimp_preview_invalidate(GIMP_PREVIEW(preview)); }

  void queue_settled() override;
  void drop_queued_settled() override {
    // Each call removes at most one source, so the loop runs until none with this pane as user
    // data is left. A call left in the queue would reach settled() through a deleted pane.
    while (g_source_remove_by_user_data(this)) {
    }
  }
};

namespace {

gboolean settled_on_main_loop(gpointer pane) {
  static_cast<PreviewPane *>(pane)->controller->settled();
  // One queued call reports once; keeping the source would run it again on every idle turn.
  return G_SOURCE_REMOVE;
}

// "invalidated": the visible part of the latest result.
void draw_visible_part(GimpPreview *preview, gpointer data) {
  auto *pane = static_cast<PreviewPane *>(data);
  gint x, y, width, height;
  gimp_preview_get_position(preview, &x, &y);
  gimp_preview_get_size(preview, &width, &height);
  std::vector<uint8_t> part;
  int channels = 0;
  // The visible part is copied out inside the callback and drawn after it, so the drawing does not
  // depend on the controller's pixels staying unchanged.
  pane->controller->read_shown([&](const LayerImage &pixels) {
    part = visible_part(pixels, x, y, width, height);
    channels = pixels.channels;
  });
  // No channels: nothing is shown once OK has finished.
  if (channels == 0 || part.size() != static_cast<size_t>(width) * height * channels) return;
  gimp_preview_draw_buffer(preview, part.data(), width * channels);
}

void update_toggled(GObject * /*preview*/, GParamSpec * /*property*/, gpointer pane) {
  static_cast<PreviewPane *>(pane)->controller->toggled();
}

}  // namespace

// g_idle_add may be called from any thread.
void PreviewPane::queue_settled() { g_idle_add(settled_on_main_loop, this); }

PreviewPane *create_preview_pane(FilterSettings *settings, ExtendedRecord *extended, bool shown) {
  auto *pane = new PreviewPane();
  pane->settings = settings;
  pane->extended = extended;
  pane->layer.reset(gimp_drawable_get(settings->drawable));
  // Without a mask the handle stays empty, and the host is given its null pointer.
  if (settings->drawable_mask >= 0) pane->mask.reset(gimp_drawable_get(settings->drawable_mask));

  Gimp2LayerHost host = pane->host();
  LayerImage layer;
  host.read_layer(LayerRole::LAYER, &layer);
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  // Built before the signals are connected, because both handlers use the controller without
  // checking it.
  pane->controller = std::make_unique<PreviewController>(*pane, std::move(layer), std::move(weights),
                                                         host.thread_count());

  pane->box = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(pane->box), 4);
  pane->preview = gimp_drawable_preview_new_from_drawable_id(settings->drawable);
  // Set before "notify::update" is connected, so that the initial state does not count as the user
  // toggling the preview.
  gimp_preview_set_update(GIMP_PREVIEW(pane->preview), shown);
  gtk_box_pack_start(GTK_BOX(pane->box), pane->preview, TRUE, TRUE, 0);
  g_signal_connect(pane->preview, "invalidated", G_CALLBACK(draw_visible_part), pane);
  g_signal_connect(pane->preview, "notify::update", G_CALLBACK(update_toggled), pane);

  pane->busy_row = gtk_hbox_new(FALSE, 4);
  pane->spinner = gtk_spinner_new();
  gtk_box_pack_start(GTK_BOX(pane->busy_row), pane->spinner, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->busy_row), gtk_label_new("Computing..."), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->box), pane->busy_row, FALSE, FALSE, 0);
  // Comes before the no-show-all flag: the spinner and label are made visible in their row now,
  // and a later show_all on a parent passes over the row.
  gtk_widget_show_all(pane->box);
  // Shown only while a computation is under way.
  gtk_widget_set_no_show_all(pane->busy_row, TRUE);
  gtk_widget_hide(pane->busy_row);

  // Left to the end because the preview and the busy row, which the pane's callbacks use
  // unchecked, exist only now.
  pane->controller->refresh();
  return pane;
}

GtkWidget *preview_pane_widget(PreviewPane *pane) { return pane->box; }

void preview_settings_edited(gpointer pane) { static_cast<PreviewPane *>(pane)->controller->refresh(); }

bool preview_pane_shown(PreviewPane *pane) { return pane->preview_on(); }

bool preview_pane_finish(PreviewPane *pane, LayerImage *result) { return pane->controller->finish(result); }

void destroy_preview_pane(PreviewPane *pane) { delete pane; }
