// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for driving dialog widgets without a host: a top-level window that
// owns the widget under test, and lookups into widget trees.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The "wdata" record of a page or group.
template <typename Record>
Record *wdata_of(GtkWidget *widget) {
  return static_cast<Record *>(g_object_get_data(G_OBJECT(widget), "wdata"));
}

// The first label below `root` whose text is `text`, or null.
GtkWidget *find_label(GtkWidget *root, const std::string &text);

// The first frame below `root` whose label is `text`, or null.
GtkWidget *find_frame(GtkWidget *root, const std::string &text);

// Types `text` into a spin button and lets it take the value, as a user would.
void type_into(GtkWidget *spin, const char *text);

double spin_value(GtkWidget *spin);
