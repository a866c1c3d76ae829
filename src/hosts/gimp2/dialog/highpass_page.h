// SPDX-License-Identifier: GPL-3.0-or-later
// The "Highpass" notebook page: Gauss or Polynome, kernel sigmas, degrees
// and sample count, each written into the settings record as it changes.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/filter_settings.h"

// Kept under "wdata" on the page's top widget; the page switching reads the
// two radio buttons from it.
struct HighpassPageData {
  int updating;  // set while building and inside a callback; callbacks return at once
  FilterSettings *settings;
  GtkWidget *gauss_radio;
  GtkWidget *polynome_radio;
  GtkWidget *sigma_group;
  GtkWidget *samples_spin;
  GtkWidget *xdegree_spin;
  GtkWidget *ydegree_spin;
};

// Returns the page's top widget, not shown. Building it writes nothing into
// `settings`, which must outlive the page's widgets.
GtkWidget *create_highpass_page(FilterSettings *settings);

void gauss_toggled(GtkToggleButton *button, gpointer data);
void polynome_toggled(GtkToggleButton *button, gpointer data);
void xdegree_changed(GtkSpinButton *spin, gpointer data);
void ydegree_changed(GtkSpinButton *spin, gpointer data);
void samples_changed(GtkSpinButton *spin, gpointer data);
