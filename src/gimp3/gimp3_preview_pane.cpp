#include "gimp3/gimp3_preview_pane.h"

#include <libgimp/gimpui.h>

#include <chrono>
#include <memory>
#include <utility>

#include "gimp3/config_settings.h"
#include "gimp3/drawable_pixels.h"
#include "gimp3/item_facts.h"
#include "run/refusals.h"
#include "gimp3/gimp3_layer_host.h"
#include "preview/preview_computation.h"

namespace {

// Long enough to cover the keystrokes and spin clicks of one edit.
constexpr std::chrono::milliseconds PAUSE(150);

}  // namespace

struct Gimp3PreviewPane {
  GimpProcedureConfig *config;
  GimpDrawable *layer;
  std::function<int()> method_shown;
  GtkWidget *box;
  GtkWidget *preview;
  GtkWidget *busy_row;
  GtkWidget *spinner;
  std::unique_ptr<PreviewComputation> computation;
};

namespace {

// -1 stands for no drawable, so a key can hold "none" as a plain number.
int32_t id_of(GimpDrawable *drawable) { return drawable ? gimp_item_get_id(GIMP_ITEM(drawable)) : -1; }

int32_t mask_id_of(GimpDrawable *drawable) {
  if (!drawable || !gimp_item_is_layer(GIMP_ITEM(drawable))) return -1;
  GimpLayerMask *mask = gimp_layer_get_mask(GIMP_LAYER(drawable));
  return mask ? gimp_item_get_id(GIMP_ITEM(mask)) : -1;
}

// The config's template, with a reference to drop.
GimpDrawable *template_of(Gimp3PreviewPane *pane) {
  GimpDrawable *templ = nullptr;
  g_object_get(pane->config, "template", &templ, nullptr);
  return templ;
}

// As OK's run will decode the config once the dialog has set the method.
PreviewKey current_key(Gimp3PreviewPane *pane) {
  PreviewKey key;
  key.settings = settings_from_config(pane->config, GIMP_RUN_INTERACTIVE);
  key.settings.method = pane->method_shown();
  GimpDrawable *templ = template_of(pane);
  key.template_layer = id_of(templ);
  key.template_mask = mask_id_of(templ);
  if (templ) g_object_unref(templ);
  return key;
}

void show_busy(Gimp3PreviewPane *pane, bool busy) {
  if (busy) {
    gtk_widget_show_all(pane->busy_row);
    gtk_spinner_start(GTK_SPINNER(pane->spinner));
  } else {
    gtk_spinner_stop(GTK_SPINNER(pane->spinner));
    gtk_widget_hide(pane->busy_row);
  }
}

// Read here, on the main thread, the first time a key names it; an indexed
// template fails as OK's run refuses it.
void provide_template(Gimp3PreviewPane *pane, const PreviewKey &key) {
  if (pane->computation->has_template(key.template_layer, key.template_mask)) return;
  GimpDrawable *templ = template_of(pane);
  const std::string refused = template_refusal(item_facts(templ));
  LayerImage image;
  std::vector<float> weights;
  CoreStatus read = core_failure(refused);
  if (refused.empty()) {
    Gimp3LayerHost host(pane->layer, templ);
    read = host.read_layer(LayerRole::TEMPLATE, &image);
    if (read.ok) weights = host.read_mask(LayerRole::TEMPLATE, image.width, image.height);
  }
  if (templ) g_object_unref(templ);
  pane->computation->set_template(key.template_layer, key.template_mask, read, std::move(image),
                                  std::move(weights));
}

void request_current(Gimp3PreviewPane *pane) {
  if (!pane->computation || !gimp_preview_get_update(GIMP_PREVIEW(pane->preview))) return;
  const PreviewKey key = current_key(pane);
  if (key.settings.method == METHOD_COLOR) provide_template(pane, key);
  pane->computation->request(key);
  show_busy(pane, pane->computation->busy());
}

// "invalidated": the visible part of the latest result.
void draw_visible_part(GimpPreview *preview, gpointer data) {
  auto *pane = static_cast<Gimp3PreviewPane *>(data);
  if (!pane->computation) return;
  gint x, y, width, height;
  gimp_preview_get_position(preview, &x, &y);
  gimp_preview_get_size(preview, &width, &height);
  std::vector<uint8_t> part;
  int channels = 0;
  pane->computation->read_latest([&](const PreviewOutcome &, const LayerImage &pixels) {
    part = preview_bytes(pane->layer, pixels, x, y, width, height);
    channels = pixels.channels;
  });
  if (part.empty()) return;
  gimp_preview_draw_buffer(preview, part.data(), width * channels);
}

gboolean settled_on_main_loop(gpointer data) {
  auto *pane = static_cast<Gimp3PreviewPane *>(data);
  if (pane->computation) {
    show_busy(pane, pane->computation->busy());
    gimp_preview_invalidate(GIMP_PREVIEW(pane->preview));
  }
  return G_SOURCE_REMOVE;
}

void update_toggled(GObject *, GParamSpec *, gpointer data) {
  auto *pane = static_cast<Gimp3PreviewPane *>(data);
  if (gimp_preview_get_update(GIMP_PREVIEW(pane->preview)))
    request_current(pane);
  else
    show_busy(pane, false);
}

// Once the worker has stopped no new idle call comes; those still queued
// would find the pane gone.
void stop_computation(Gimp3PreviewPane *pane) {
  pane->computation.reset();
  while (g_source_remove_by_user_data(pane)) {
  }
}

}  // namespace

Gimp3PreviewPane *create_gimp3_preview_pane(GimpProcedureConfig *config, GimpDrawable *layer,
                                            std::function<int()> method_shown) {
  auto *pane = new Gimp3PreviewPane();
  pane->config = config;
  pane->layer = layer;
  pane->method_shown = std::move(method_shown);

  Gimp3LayerHost host(layer, nullptr);
  LayerImage image;
  host.read_layer(LayerRole::LAYER, &image);
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, image.width, image.height);
  // From the worker thread: the main loop takes it from there.
  const auto settled = [pane] { g_idle_add(settled_on_main_loop, pane); };
  pane->computation = std::make_unique<PreviewComputation>(std::move(image), std::move(weights),
                                                           host.thread_count(), PAUSE, settled);

  pane->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_container_set_border_width(GTK_CONTAINER(pane->box), 4);
  pane->preview = gimp_drawable_preview_new_from_drawable(layer);
  g_object_bind_property(config, "preview", pane->preview, "update",
                         static_cast<GBindingFlags>(G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE));
  gtk_box_pack_start(GTK_BOX(pane->box), pane->preview, TRUE, TRUE, 0);
  g_signal_connect(pane->preview, "invalidated", G_CALLBACK(draw_visible_part), pane);
  g_signal_connect(pane->preview, "notify::update", G_CALLBACK(update_toggled), pane);

  pane->busy_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  pane->spinner = gtk_spinner_new();
  gtk_box_pack_start(GTK_BOX(pane->busy_row), pane->spinner, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->busy_row), gtk_label_new("Computing..."), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->box), pane->busy_row, FALSE, FALSE, 0);
  gtk_widget_show_all(pane->box);
  // Shown only while a computation is under way.
  gtk_widget_set_no_show_all(pane->busy_row, TRUE);
  gtk_widget_hide(pane->busy_row);

  request_current(pane);
  return pane;
}

GtkWidget *gimp3_preview_pane_widget(Gimp3PreviewPane *pane) { return pane->box; }

void gimp3_preview_pane_edited(Gimp3PreviewPane *pane) { request_current(pane); }

bool gimp3_preview_pane_finish(Gimp3PreviewPane *pane, LayerImage *result) {
  const bool taken = pane->computation->take_result(current_key(pane), result);
  stop_computation(pane);
  show_busy(pane, false);
  return taken;
}

void destroy_gimp3_preview_pane(Gimp3PreviewPane *pane) {
  stop_computation(pane);
  delete pane;
}
