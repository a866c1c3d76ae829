// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/sigma_group.h"

// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "core/settings/declared_ranges.h"
#include "hosts/common/typed_value_check.h"
#include "hosts/gimp2/dialog/free_wdata.h"

namespace {

// Lays out the X and Y sigma spins with their chain button and writes each edit into two floats
// that the caller owns. create_sigma_group allocates one SigmaGroupData, attaches it to the top
// widget and passes it to every spin's callback. xsigma_changed and ysigma_changed both end in
// sigma_changed, with the two sides swapped, and a closed chain makes it copy the value across.
// All callbacks share the `updating` flag, which holds them off during building and while one of
// them sets the other spin.
void attach_cell(GtkWidget *table, GtkWidget *child, guint left, guint right, guint top, guint bottom) {
  gtk_table_attach(GTK_TABLE(table), child, left, right, top, bottom, GTK_FILL, GTK_FILL, 0, 0);
}

GtkWidget *attach_label(GtkWidget *table, const char *text, guint row) {
  GtkWidget *label = gtk_label_new(text);
  // Right-aligned and vertically centred, so that labels of different lengths end beside their
  // spins.
  gtk_misc_set_alignment(GTK_MISC(label), 1.0, 0.5);
  attach_cell(table, label, 0, 1, row, row + 1);
  return label;
}

// One sigma changed: store it and, with the chain closed, copy it to the other
// side. Setting the other spin re-enters through its "value-changed", which the
// `updating` flag turns into a no-op.
void sigma_changed(SigmaGroupData *group, GtkSpinButton *spin, float *own, float *other,
                   GtkWidget *other_spin) {
  if (group->updating) return;
  group->updating = 1;
  // Narrowed once, so that both sides receive exactly the same float.
  const float value = static_cast<float>(gtk_spin_button_get_value(spin));
  *own = value;
  // The other float is written here because its spin's own callback returns early. With the chain
  // closed, changing X from 2 to 3 stores 3 in both; with it open, Y keeps its value.
  if (gimp_chain_button_get_active(GIMP_CHAIN_BUTTON(group->chain))) {
    *other = value;
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(other_spin), static_cast<double>(value));
  }
  group->updating = 0;
}

}  // namespace

GtkWidget *create_sigma_group(float *xsigma, float *ysigma, const ParameterInfo &x_row, const ParameterInfo &y_row) {
  // Narrowed as the sigmas they edit are: the spins start from float bounds.
  const float min = static_cast<float>(x_row.dialog_range.min), max = static_cast<float>(x_row.dialog_range.max),
              step = static_cast<float>(x_row.dialog_step);
  SigmaGroupData *group = g_new0(SigmaGroupData, 1);
  group->updating = 1;
  // Borrowed pointers: the callbacks write through them for as long as the widgets live.
  group->xsigma = xsigma;
  group->ysigma = ysigma;
  group->power = nullptr;

  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  // From here on the top widget owns the group, which the callbacks below receive as a plain
  // pointer.
  attach_wdata(vbox, group);

  // Rows 0 and 1 hold the spins and row 3 the hidden power; row 2 and the last three columns stay
  // empty.
  GtkWidget *table = gtk_table_new(4, 6, FALSE);
  gtk_box_pack_start(GTK_BOX(vbox), table, FALSE, TRUE, 0);
  gtk_container_set_border_width(GTK_CONTAINER(table), 4);
  gtk_table_set_row_spacings(GTK_TABLE(table), 4);
  gtk_table_set_col_spacings(GTK_TABLE(table), 4);

  // Each spin gets its value before its callback, so building writes nothing.
  attach_label(table, x_row.dialog_label, 0);
  group->xspin = gtk_spin_button_new_with_range(min, max, step);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), static_cast<double>(*xsigma));
  gimp_help_set_help_data(group->xspin, x_row.tooltip, nullptr);
  refuse_values_beyond_range(group->xspin, setting_title(x_row));
  attach_cell(table, group->xspin, 1, 2, 0, 1);
  g_signal_connect(group->xspin, "value-changed", G_CALLBACK(xsigma_changed), group);

  attach_label(table, y_row.dialog_label, 1);
  group->yspin = gtk_spin_button_new_with_range(min, max, step);
  // A value outside the bounds is shown clamped, while the caller's float keeps its own value
  // until an edit, since no callback is connected yet.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), static_cast<double>(*ysigma));
  gimp_help_set_help_data(group->yspin, y_row.tooltip, nullptr);
  refuse_values_beyond_range(group->yspin, setting_title(y_row));
  attach_cell(table, group->yspin, 1, 2, 1, 2);
  g_signal_connect(group->yspin, "value-changed", G_CALLBACK(ysigma_changed), group);

  group->chain = gimp_chain_button_new(GIMP_CHAIN_RIGHT);
  // The chain starts closed whatever the two values are: with X at 2 and Y at 5, a first edit of X
  // to 3 sets Y to 3 as well.
  gimp_chain_button_set_active(GIMP_CHAIN_BUTTON(group->chain), TRUE);
  gimp_help_set_help_data(group->chain, SIGMA_CHAIN_TOOLTIP, nullptr);
  // Spans both sigma rows, so that its bracket joins the two spins.
  attach_cell(table, group->chain, 2, 3, 0, 2);

  // The kernel has no power; the row is built but kept out of every show-all.
  const ParameterInfo &power = procedure_parameter(PARAM_KPOWER);
  GtkWidget *power_label = attach_label(table, power.dialog_label, 3);
  gtk_widget_set_no_show_all(power_label, TRUE);
  group->power_spin = gtk_spin_button_new_with_range(power.dialog_range.min, power.dialog_range.max, power.dialog_step);
  gtk_widget_set_no_show_all(group->power_spin, TRUE);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->power_spin), power.default_value);
  attach_cell(table, group->power_spin, 1, 2, 3, 4);
  g_signal_connect(group->power_spin, "value-changed", G_CALLBACK(power_changed), group);

  gtk_widget_show_all(vbox);
  group->updating = 0;
  return vbox;
}

// Passes X as the side that changed and Y as the one a closed chain copies to; ysigma_changed
// passes them the other way round.
void xsigma_changed(GtkSpinButton *spin, gpointer data) {
  auto *group = static_cast<SigmaGroupData *>(data);
  sigma_changed(group, spin, group->xsigma, group->ysigma, group->yspin);
}

void ysigma_changed(GtkSpinButton *spin, gpointer data) {
  auto *group = static_cast<SigmaGroupData *>(data);
  sigma_changed(group, spin, group->ysigma, group->xsigma, group->xspin);
}

void power_changed(GtkSpinButton *spin, gpointer data) {
  auto *group = static_cast<SigmaGroupData *>(data);
  if (group->updating) return;
  group->updating = 1;
  // create_sigma_group leaves `power` null, and with no target the spin's value is dropped.
  if (group->power) *group->power = static_cast<float>(gtk_spin_button_get_value(spin));
  group->updating = 0;
}
