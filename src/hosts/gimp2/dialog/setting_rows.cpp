// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/setting_rows.h"

// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "core/settings/declared_ranges.h"
#include "hosts/common/typed_value_check.h"
#include "hosts/gimp2/dialog/free_wdata.h"

namespace {

// Builds a row of widgets for each later setting that a page's operation reads, and keeps the
// extended record and both pages in step. create_setting_rows must run for the colour page first,
// which allocates the shared SettingRowsData, and then for the Highpass page, which reuses it. An
// edit reaches setting_edited, which finds its setting by the index stored on the widget, writes
// the record and copies the value to the same setting's widget on the other page. The shared
// `updating` flag makes the signals raised by such copies return at once.
constexpr const char *SETTING_KEY = "setting";

// Gives every kind of widget as a double, the type the record stores: a choice as its index in the
// list, a switch as 0 or 1.
double widget_value(const ParameterInfo &row, GtkWidget *widget) {
  switch (row.type) {
    case ParameterType::CHOICE:
      return gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
    case ParameterType::SWITCH:
      return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0;
    default:
      return gtk_range_get_value(GTK_RANGE(widget));
  }
}

void show_value(const ParameterInfo &row, GtkWidget *widget, double value) {
  switch (row.type) {
    case ParameterType::CHOICE:
      // The list index is the stored value, so a stored 2.0 selects the third entry.
      gtk_combo_box_set_active(GTK_COMBO_BOX(widget), static_cast<gint>(value));
      break;
    case ParameterType::SWITCH:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), value != 0);
      break;
    default:
      gtk_range_set_value(GTK_RANGE(widget), value);
      break;
  }
}

void setting_edited(GtkWidget *widget, gpointer data) {
  auto *rows = static_cast<SettingRowsData *>(data);
  if (rows->updating) return;
  const int setting = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), SETTING_KEY));
  const ParameterInfo &row = extended_setting(setting);
  // Raised before the copy below, because show_value makes the other widget emit its own edit
  // signal, which would enter this function again.
  rows->updating = 1;
  rows->extended->value[setting] = widget_value(row, widget);
  for (GtkWidget *other : rows->widgets[setting])
    if (other && other != widget) show_value(row, other, rows->extended->value[setting]);
  rows->updating = 0;
}

GtkWidget *setting_widget(const ParameterInfo &row) {
  switch (row.type) {
    case ParameterType::CHOICE: {
      GtkWidget *combo = gtk_combo_box_text_new();
      // The list of choices ends with a null entry. Appending in table order is what makes the
      // combo's index equal to the stored value.
      for (int value = 0; row.choices[value]; ++value)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), declared_label(row.choices[value]).c_str());
      return combo;
    }
    case ParameterType::SWITCH:
      return gtk_check_button_new_with_label(row.dialog_label);
    default: {
      // The spin beside it shows the value; the two share one adjustment, so
      // the slider spans all a value may be (the table gives no number row a
      // slider narrower than its typed range).
      GtkWidget *scale = gtk_hscale_new_with_range(row.dialog_range.min, row.dialog_range.max, row.dialog_step);
      gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
      return scale;
    }
  }
}

// A slider alone cannot be aimed at a value (aiming for 50 gave 48): the
// spin beside it takes the value typed, as GIMP's own filters offer.
GtkWidget *typed_entry(const ParameterInfo &row, GtkWidget *scale) {
  // Typing here moves the shared adjustment, so the slider emits "value-changed" and
  // setting_edited needs connecting to the slider alone. A step of 0.1 shows one decimal, a step
  // of 1 none.
  GtkWidget *spin =
      gtk_spin_button_new(gtk_range_get_adjustment(GTK_RANGE(scale)), row.dialog_step, row.dialog_step < 1 ? 1 : 0);
  gimp_help_set_help_data(spin, row.tooltip, nullptr);
  refuse_values_beyond_range(spin, setting_title(row));
  return spin;
}

}  // namespace

void show_setting_value(const ParameterInfo &row, GtkWidget *widget, double value) { show_value(row, widget, value); }

const char *setting_edit_signal(int setting) {
  switch (extended_setting(setting).type) {
    case ParameterType::CHOICE:
      return "changed";
    case ParameterType::SWITCH:
      return "toggled";
    default:
      return "value-changed";
  }
}

GtkWidget *create_setting_rows(ExtendedRecord *extended, SettingPage page, SettingRowsData **data) {
  if (page == SETTINGS_ON_COLOR_PAGE) {
    *data = g_new0(SettingRowsData, 1);
    (*data)->extended = extended;
  }
  SettingRowsData *rows = *data;
  rows->updating = 1;
  GtkWidget *box = gtk_vbox_new(FALSE, 4);
  // Only the colour page's box owns the data; the Highpass page borrows it, so that it has a
  // single owner to free it.
  if (page == SETTINGS_ON_COLOR_PAGE) attach_wdata(box, rows);
  // METHOD_GAUSS stands for the whole Highpass page here: a row not offered for it gets no widget
  // on that page.
  const int32_t method = page == SETTINGS_ON_COLOR_PAGE ? METHOD_COLOR : METHOD_GAUSS;
  for (int setting = 0; setting < EXTENDED_SETTING_COUNT; ++setting) {
    const ParameterInfo &row = extended_setting(setting);
    if (!offered_for_method(row, method)) continue;
    GtkWidget *widget = setting_widget(row);
    // Must be set before the signal can fire: setting 0 is stored as a null pointer, which reads
    // back just like a missing entry.
    g_object_set_data(G_OBJECT(widget), SETTING_KEY, GINT_TO_POINTER(setting));
    gimp_help_set_help_data(widget, row.tooltip, nullptr);
    // Shown before the signal is connected, so the opening value is not written back as an edit.
    show_value(row, widget, extended->value[setting]);
    g_signal_connect(widget, setting_edit_signal(setting), G_CALLBACK(setting_edited), rows);
    rows->widgets[setting][page] = widget;
    if (row.type == ParameterType::SWITCH) {
      gtk_box_pack_start(GTK_BOX(box), widget, FALSE, TRUE, 0);
      continue;
    }
    GtkWidget *line = gtk_hbox_new(FALSE, 4);
    gtk_box_pack_start(GTK_BOX(line), gtk_label_new(row.dialog_label), FALSE, TRUE, 0);
    // A slider takes the spare width of its line; a combo box does not expand.
    gtk_box_pack_start(GTK_BOX(line), widget, row.type != ParameterType::CHOICE, TRUE, 0);
    if (row.type == ParameterType::FLOAT) gtk_box_pack_start(GTK_BOX(line), typed_entry(row, widget), FALSE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), line, FALSE, TRUE, 0);
  }
  gtk_widget_show_all(box);
  rows->updating = 0;
  return box;
}
