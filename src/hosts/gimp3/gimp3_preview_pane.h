// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 dialog's live preview: GIMP's zoom preview with a busy row
// under it, and the GLib side of the toolkit-free PreviewController, which
// decides what to compute and when to draw.
#pragma once

#include <libgimp/gimp.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/operations/layer_image.h"

struct Gimp3PreviewPane;

// `method_shown` tells the method the dialog's page and radios choose now.
// Both `config` and `layer` must outlive the pane. The preview's "Preview"
// toggle follows the config's "preview" argument.
Gimp3PreviewPane *create_gimp3_preview_pane(GimpProcedureConfig *config, GimpDrawable *layer,
                                            std::function<int()> method_shown);

// The pane's top widget, shown.
GtkWidget *gimp3_preview_pane_widget(Gimp3PreviewPane *pane);

// A setting, the page or the high-pass method changed: a new computation
// starts after the pause.
void gimp3_preview_pane_edited(Gimp3PreviewPane *pane);

// For OK: stops the computation and moves the result into `result` when it
// is the one for the config's settings and method as they are now.
bool gimp3_preview_pane_finish(Gimp3PreviewPane *pane, LayerImage *result);

// Stops any computation and frees the pane; its widgets stay with the dialog.
void destroy_gimp3_preview_pane(Gimp3PreviewPane *pane);
