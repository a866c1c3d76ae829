// SPDX-License-Identifier: GPL-3.0-or-later
// The X/Y sigma controls with their chain button, shared by both pages.
#pragma once

#include <gtk/gtk.h>

#include "core/settings/parameter_table.h"

// Kept under "wdata" on the group's top widget.
struct SigmaGroupData {
  int updating;  // set while building and inside a callback; callbacks return at once
  float *xsigma;
  float *ysigma;
  float *power;  // target of the Power spin; no group sets one
  GtkWidget *xspin;
  GtkWidget *yspin;
  GtkWidget *chain;
  GtkWidget *power_spin;
};

// Builds the group over the caller's two floats, which must outlive its
// widgets; both spins offer the dialog range of `x_row`, and each is labelled
// as its row. Everything in it is shown except the "Power:" row, which stays
// hidden even when an enclosing widget is shown with all its children.
GtkWidget *create_sigma_group(float *xsigma, float *ysigma, const ParameterInfo &x_row, const ParameterInfo &y_row);

void xsigma_changed(GtkSpinButton *spin, gpointer data);
void ysigma_changed(GtkSpinButton *spin, gpointer data);
void power_changed(GtkSpinButton *spin, gpointer data);
