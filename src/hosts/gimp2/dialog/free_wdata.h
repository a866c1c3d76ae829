// SPDX-License-Identifier: GPL-3.0-or-later
// Every page and group of the dialog keeps its private record as object data
// under "wdata" and frees it when its top widget goes away.
#pragma once

#include <gtk/gtk.h>

constexpr const char *WDATA_KEY = "wdata";

// "destroy" callback: frees `record` with g_free.
void free_wdata(GtkWidget *widget, gpointer record);

// Attaches `record` to `widget` under WDATA_KEY and frees it on "destroy".
void attach_wdata(GtkWidget *widget, gpointer record);
