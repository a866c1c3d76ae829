// SPDX-License-Identifier: GPL-3.0-or-later
// The "Adjust color" notebook page: the template layer and the optional blur
// of layer and template, each written into the settings record as it changes.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/filter_settings.h"

// Kept under "wdata" on the page's top widget.
struct ColorPageData {
  FilterSettings *settings;
  GtkWidget *template_combo;
  GtkWidget *blur_check;
  GtkWidget *sigma_group;
};

// Returns the page's top widget, not shown. Needs the host: the template
// combo box lists the layers of the open images, and building it already
// selects a template when the stored one is not listed.
GtkWidget *create_color_page(FilterSettings *settings);

// Any layer may serve as template, the processed layer included.
gboolean template_constraint(gint32 image_id, gint32 drawable_id, gpointer data);

void template_changed(GtkWidget *combo_box, gpointer data);
