// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/free_wdata.h"

// Ties a record's life to its widget's; the record must be g_malloc memory with no other owner.
void free_wdata(GtkWidget * /*widget*/, gpointer record) { g_free(record); }

void attach_wdata(GtkWidget *widget, gpointer record) {
  g_object_set_data(G_OBJECT(widget), WDATA_KEY, record);
  g_signal_connect(widget, "destroy", G_CALLBACK(free_wdata), record);
}
