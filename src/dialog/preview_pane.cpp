/*
 * Keeps a preview of the filter's result beside the settings. Layer, mask and template are read
 * through GIMP on the main thread, then handed to a PreviewComputation, which is asked for a
 * result by a key made from the current settings. When it settles, an idle call brings control
 * back to the main loop, which invalidates the preview and so has the visible part drawn from the
 * latest result. Finishing takes the result for the settings as they stand and drops the
 * computation; the callbacks check for that before using it.
 */
#include "dialog/preview_pane.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <chrono>
#include <memory>

#include "plugin/gimp2_layer_host.h"
#include "plugin/item_facts.h"
#include "run/refusals.h"
#include "preview/preview_computation.h"
#include "preview/visible_part.h"

namespace {

// Long enough to cover the keystrokes and spin clicks of one edit.
constexpr std::chrono::milliseconds PAUSE(150);

// Pairs each gimp_drawable_get with its gimp_drawable_detach when the handle is reset or
// destroyed.
struct Detach {
  void operator()(GimpDrawable *drawable) const {
    if (drawable) gimp_drawable_detach(drawable);
  }
};
using DrawableHandle = std::unique_ptr<GimpDrawable, Detach>;

}  // namespace

struct PreviewPane {
  FilterSettings *settings;
  DrawableHandle layer;
  DrawableHandle mask;
  GtkWidget *box;
  GtkWidget *preview;
  GtkWidget *busy_row;
  GtkWidget *spinner;
  // Null until create_preview_pane has read the layer, and again after preview_pane_finish;
  // callbacks that can run late test it first.
  std::unique_ptr<PreviewComputation> computation;
};

namespace {

// The template's ids are part of the key, so choosing another template asks for a new result even
// when every other setting is unchanged.
PreviewKey current_key(const FilterSettings &settings) {
  PreviewKey key;
  key.settings = operation_settings_of(settings);
  key.template_layer = settings.template_;
  key.template_mask = settings.template_mask;
  return key;
}

// The host gets bare pointers from the pane's handles, so it must not outlive them; each caller
// makes a short-lived one. The mask pointer is null when the layer has no mask.
Gimp2LayerHost host_of(PreviewPane *pane) {
  return Gimp2LayerHost(pane->layer.get(), pane->mask.get(), *pane->settings, -1);
}

void show_busy(PreviewPane *pane, bool busy) {
  if (busy) {
    gtk_widget_show_all(pane->busy_row);
    gtk_spinner_start(GTK_SPINNER(pane->spinner));
  } else {
    gtk_spinner_stop(GTK_SPINNER(pane->spinner));
    gtk_widget_hide(pane->busy_row);
  }
}

// The template is read here, on the main thread, the first time a key names it.
void provide_template(PreviewPane *pane, const PreviewKey &key) {
  // Reading a template is repeated only when its layer or mask id differs from what the
  // computation already has.
  if (pane->computation->has_template(key.template_layer, key.template_mask)) return;
  Gimp2LayerHost host = host_of(pane);
  LayerImage image;
  // An indexed template fails here as OK's run refuses it.
  const std::string refused = template_refusal(item_facts(pane->settings->template_));
  // The reads below go by the pane's settings while the result is stored under the key's ids, so
  // the key must come from the settings as they stand, as in request_current.
  const CoreStatus read = refused.empty() ? host.read_layer(LayerRole::TEMPLATE, &image) : core_failure(refused);
  std::vector<float> weights;
  if (read.ok) weights = host.read_mask(LayerRole::TEMPLATE, image.width, image.height);
  // A failed read is handed over too, with its status and empty weights, so the computation learns
  // why there is no template.
  pane->computation->set_template(key.template_layer, key.template_mask, read, std::move(image),
                                  std::move(weights));
}

// Does nothing while the preview is switched off; update_toggled calls it again when it is
// switched on, and the key is then built from whatever the settings have become.
void request_current(PreviewPane *pane) {
  if (!pane->computation || !gimp_preview_get_update(GIMP_PREVIEW(pane->preview))) return;
  const PreviewKey key = current_key(*pane->settings);
  // Only the colour method matches to a template, so for other methods none is read. It must be
  // provided before the request that names it.
  if (key.settings.method == METHOD_COLOR) provide_template(pane, key);
  pane->computation->request(key);
  show_busy(pane, pane->computation->busy());
}

// "invalidated": the visible part of the latest result.
void draw_visible_part(GimpPreview *preview, gpointer data) {
  auto *pane = static_cast<PreviewPane *>(data);
  if (!pane->computation) return;
  gint x, y, width, height;
  gimp_preview_get_position(preview, &x, &y);
  gimp_preview_get_size(preview, &width, &height);
  std::vector<uint8_t> part;
  int channels = 0;
  // The visible bytes are copied out inside the callback, and drawing happens after it from that
  // copy, so the result's pixels are not used beyond the call.
  pane->computation->read_latest([&](const PreviewOutcome &, const LayerImage &pixels) {
    part = visible_part(pixels, x, y, width, height);
    channels = pixels.channels;
  });
  if (part.size() != static_cast<size_t>(width) * height * channels) return;
  gimp_preview_draw_buffer(preview, part.data(), width * channels);
}

// Runs on the main loop, where GTK calls belong. It is queued once per settling and removes itself
// by its return value.
gboolean settled_on_main_loop(gpointer data) {
  auto *pane = static_cast<PreviewPane *>(data);
  if (pane->computation) {
    show_busy(pane, pane->computation->busy());
    gimp_preview_invalidate(GIMP_PREVIEW(pane->preview));
  }
  return G_SOURCE_REMOVE;
}

void update_toggled(GObject * /*preview*/, GParamSpec * /*property*/, gpointer data) {
  auto *pane = static_cast<PreviewPane *>(data);
  if (gimp_preview_get_update(GIMP_PREVIEW(pane->preview)))
    request_current(pane);
  else
    show_busy(pane, false);
}

}  // namespace

PreviewPane *create_preview_pane(FilterSettings *settings, bool shown) {
  auto *pane = new PreviewPane();
  pane->settings = settings;
  pane->layer.reset(gimp_drawable_get(settings->drawable));
  // A negative id means the layer has no mask; the handle then stays null.
  if (settings->drawable_mask >= 0) pane->mask.reset(gimp_drawable_get(settings->drawable_mask));

  Gimp2LayerHost host = host_of(pane);
  LayerImage layer;
  host.read_layer(LayerRole::LAYER, &layer);
  // Takes its size from `layer`, so it has to come before the layer is moved into the computation
  // below.
  std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  // From the worker thread: the main loop takes it from there.
  const auto settled = [pane] { g_idle_add(settled_on_main_loop, pane); };
  pane->computation = std::make_unique<PreviewComputation>(std::move(layer), std::move(weights),
                                                           host.thread_count(), PAUSE, settled);

  pane->box = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(pane->box), 4);
  pane->preview = gimp_drawable_preview_new_from_drawable_id(settings->drawable);
  // Set before "notify::update" is connected, so the starting state does not call update_toggled;
  // the request at the end of this function covers it.
  gimp_preview_set_update(GIMP_PREVIEW(pane->preview), shown);
  gtk_box_pack_start(GTK_BOX(pane->box), pane->preview, TRUE, TRUE, 0);
  g_signal_connect(pane->preview, "invalidated", G_CALLBACK(draw_visible_part), pane);
  g_signal_connect(pane->preview, "notify::update", G_CALLBACK(update_toggled), pane);

  pane->busy_row = gtk_hbox_new(FALSE, 4);
  pane->spinner = gtk_spinner_new();
  gtk_box_pack_start(GTK_BOX(pane->busy_row), pane->spinner, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->busy_row), gtk_label_new("Computing..."), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pane->box), pane->busy_row, FALSE, FALSE, 0);
  gtk_widget_show_all(pane->box);
  // Shown only while a computation is under way.
  gtk_widget_set_no_show_all(pane->busy_row, TRUE);
  gtk_widget_hide(pane->busy_row);

  // Comes last because it needs both the computation and the preview widget. With `shown` false it
  // returns without asking for anything.
  request_current(pane);
  return pane;
}

GtkWidget *preview_pane_widget(PreviewPane *pane) { return pane->box; }

void preview_settings_edited(gpointer pane) { request_current(static_cast<PreviewPane *>(pane)); }

bool preview_pane_shown(PreviewPane *pane) { return gimp_preview_get_update(GIMP_PREVIEW(pane->preview)); }

// Returns whether a result for the present settings was put into `result`. Call it once: the
// computation is used without a test and is gone afterwards.
bool preview_pane_finish(PreviewPane *pane, LayerImage *result) {
  const bool taken = pane->computation->take_result(current_key(*pane->settings), result);
  // The worker has stopped; an idle call still queued finds no computation.
  pane->computation.reset();
  show_busy(pane, false);
  return taken;
}
