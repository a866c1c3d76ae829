// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's "Preview on canvas" check button and the canvas filter it
// drives: while it is on, the layer on the canvas shows the result of the
// dialog's settings, the whole photo, a pause after each change.
#pragma once

#include <libgimp/gimp.h>
#include <gtk/gtk.h>

#include <functional>

struct CanvasPreviewToggle;

// On from the start where the layer can hold filters and GIMP knows the
// operations; greyed out, saying why, where it cannot. `method_shown` as
// for the preview pane; `config` and `layer` must outlive the toggle.
CanvasPreviewToggle *create_canvas_preview_toggle(GimpProcedureConfig *config, GimpDrawable *layer,
                                                  std::function<int()> method_shown);

// The check button, shown.
GtkWidget *canvas_preview_toggle_widget(CanvasPreviewToggle *toggle);

// A setting, the page or the method changed: the canvas follows after the pause.
void canvas_preview_edited(CanvasPreviewToggle *toggle);

// Takes the filter off the layer and frees the toggle; for OK and Cancel
// alike, before OK's run.
void destroy_canvas_preview_toggle(CanvasPreviewToggle *toggle);
