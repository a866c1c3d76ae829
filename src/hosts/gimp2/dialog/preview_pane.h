// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's live preview in GIMP 2.10: GIMP's zoom preview beside the
// notebook, a busy row under it, and the GLib side of the toolkit-free
// PreviewController, which decides what to compute and when to draw.
#pragma once

#include <gtk/gtk.h>

#include "core/operations/layer_image.h"
#include "hosts/gimp2/filter_settings.h"

struct PreviewPane;

// Reads the layer (and its mask) once; `settings` names it and must outlive
// the pane, as must `extended`. `shown` is the "Preview" toggle's state to start with.
PreviewPane *create_preview_pane(FilterSettings *settings, ExtendedRecord *extended, bool shown);

// The pane's top widget, shown.
GtkWidget *preview_pane_widget(PreviewPane *pane);

// A setting changed (the SettingsEdited of watch_settings).
void preview_settings_edited(gpointer pane);

// The "Preview" toggle's state.
bool preview_pane_shown(PreviewPane *pane);

// For OK: stops the computation and moves the result into `result` when it
// is the one for the settings as they are now. The pane then shows no more
// results.
bool preview_pane_finish(PreviewPane *pane, LayerImage *result);

// Stops any computation and frees the pane, once its widgets are gone with
// the dialog.
void destroy_preview_pane(PreviewPane *pane);
