// SPDX-License-Identifier: GPL-3.0-or-later
// One notice for every edit of the dialog's settings, whichever widget made
// it: the preview restarts from these.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/dialog/page_switching.h"

using SettingsEdited = void (*)(gpointer data);

// Calls `edited(data)` after each widget of both pages and the notebook has
// written its edit into the settings record.
void watch_settings(GtkNotebook *notebook, const DialogContext &context, SettingsEdited edited, gpointer data);
