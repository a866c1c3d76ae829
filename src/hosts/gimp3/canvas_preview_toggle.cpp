// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/canvas_preview_toggle.h"

#include <libgimp/gimpui.h>

#include <optional>
#include <utility>

#include "hosts/common/preview/preview_controller.h"
#include "hosts/common/preview/preview_key.h"
#include "hosts/gimp3/canvas_filter.h"
#include "hosts/gimp3/dialog_preview_key.h"

namespace {

// Ties a check button to a CanvasFilter through one restartable timeout. Edits and toggles both go
// to canvas_preview_edited(); when the pause ends, paused() calls update(), which builds a key
// from the dialog's config and has the filter show it only if the result would differ from the one
// shown. Creation calls update() directly, before the toggled handler is connected, so the first
// result does not wait for the pause. refuse() switches the button off for good, with the reason
// as its tooltip.
constexpr const char *ON_TOOLTIP =
    "Shows the result on the whole layer in the image window while the dialog is open, through the same filter "
    "that \"Keep editable (non-destructive filter)\" appends. Cancel takes it off again; OK then writes the "
    "pixels or keeps the filter, as the page says. GIMP does not offer a plug-in's filter its split view: compare "
    "by switching this off and on. The preview beside the settings shows OK's exact bytes at 1:1, the layer "
    "mask's weights included.";
constexpr const char *MISSING_TOOLTIP =
    "Needs Pellisand's GEGL module, which GIMP has not loaded: install it (cmake --install) and restart GIMP. The "
    "preview beside the settings still shows the result.";
constexpr const char *NOT_A_LAYER_TOOLTIP =
    "Only a layer can hold GIMP's filters; the preview beside the settings shows the result.";

}  // namespace

struct CanvasPreviewToggle {
  GimpProcedureConfig *config = nullptr;
  GimpDrawable *layer = nullptr;
  std::function<int()> method_shown;
  GtkWidget *button = nullptr;
  // Empty while nothing may be on the canvas; resetting it, or deleting the toggle, runs
  // CanvasFilter's destructor, which takes the filter off and thaws undo.
  std::optional<CanvasFilter> filter;
  std::optional<PreviewKey> shown;  // what the canvas shows, if anything
  // Source id of the waiting timeout, 0 when none waits.
  guint pending = 0;

  void update() {
    if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) {
      filter.reset();
      shown.reset();
      return;
    }
    const PreviewKey key = dialog_preview_key(config, method_shown());
    // Spares measuring the template and rendering again. After a failure shown is empty, so the
    // next edit tries again even with an equal key.
    if (shown && same_result(*shown, key)) return;
    if (!filter) filter.emplace(layer);
    // A template id of -1 means none: show() then fails for the colour match, while the high-pass
    // does not use the template.
    GimpDrawable *templ = key.template_layer >= 0 ? gimp_drawable_get_by_id(key.template_layer) : nullptr;
    const bool ok = filter->show(key.settings, templ).ok;
    if (filter->operation_missing()) {
      filter.reset();
      refuse(MISSING_TOOLTIP);
    }
    // A refused template shows the layer as it is; the pane says why.
    shown = ok ? std::optional<PreviewKey>(key) : std::nullopt;
  }

  void refuse(const char *why) {
    // If the button was on and the handler is connected, this starts one more timeout, whose
    // update() finds the button off and clears the rest.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), FALSE);
    gtk_widget_set_sensitive(button, FALSE);
    gtk_widget_set_tooltip_text(button, why);
  }
};

namespace {

gboolean paused(gpointer data) {
  auto *toggle = static_cast<CanvasPreviewToggle *>(data);
  // Cleared before update(), because refuse() may start a new timeout in there and its id must not
  // be overwritten. The old id is spent, as this source ends with the return below.
  toggle->pending = 0;
  toggle->update();
  return G_SOURCE_REMOVE;
}

void toggled(GtkToggleButton *, gpointer data) { canvas_preview_edited(static_cast<CanvasPreviewToggle *>(data)); }

}  // namespace

CanvasPreviewToggle *create_canvas_preview_toggle(GimpProcedureConfig *config, GimpDrawable *layer,
                                                  std::function<int()> method_shown) {
  auto *toggle = new CanvasPreviewToggle();
  toggle->config = config;
  toggle->layer = layer;
  toggle->method_shown = std::move(method_shown);
  toggle->button = gtk_check_button_new_with_label("Preview on canvas");
  gtk_widget_set_tooltip_text(toggle->button, ON_TOOLTIP);
  if (gimp_item_is_layer(GIMP_ITEM(layer))) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle->button), TRUE);
    toggle->update();
  } else {
    toggle->refuse(NOT_A_LAYER_TOOLTIP);
  }
  g_signal_connect(toggle->button, "toggled", G_CALLBACK(toggled), toggle);
  gtk_widget_show(toggle->button);
  return toggle;
}

GtkWidget *canvas_preview_toggle_widget(CanvasPreviewToggle *toggle) { return toggle->button; }

// The pane's pause: a dragged slider does not restart GIMP's render at every step.
void canvas_preview_edited(CanvasPreviewToggle *toggle) {
  if (toggle->pending) g_source_remove(toggle->pending);
  toggle->pending = g_timeout_add(static_cast<guint>(EDIT_PAUSE.count()), paused, toggle);
}

void destroy_canvas_preview_toggle(CanvasPreviewToggle *toggle) {
  // A timeout left waiting would call paused() with the freed toggle.
  if (toggle->pending) g_source_remove(toggle->pending);
  delete toggle;
}
