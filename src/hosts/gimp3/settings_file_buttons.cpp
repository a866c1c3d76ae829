// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/settings_file_buttons.h"

#include "core/settings/declared_ranges.h"
#include "core/settings/setting_keys.h"
#include "core/settings/setting_source.h"
#include "core/settings/settings_file_access.h"
#include "hosts/common/settings_file_chooser.h"
#include "hosts/gimp3/config_settings.h"

namespace {

// Positions in the notebook, counted from 0 as GTK does; reordering the dialog's pages means
// changing these too.
constexpr gint COLOR_PAGE = 0;
constexpr gint HIGHPASS_PAGE = 1;

// The config supplies the settings, but the method comes from method_shown() and replaces the
// config's. Saving writes this result and loading starts from it, so both work from the same
// method.
OperationSettings shown_settings(const SettingsFileControls &c) {
  OperationSettings settings = settings_from_config(GIMP_PROCEDURE_CONFIG(c.config), GIMP_RUN_INTERACTIVE);
  settings.method = c.method_shown();
  return settings;
}

// g_object_set takes variable arguments and reads each by the property's declared type, so a
// double handed to an int property would be misread; hence one cast per type. An int loses its
// fraction (2.9 becomes 2), and any value but 0 turns a boolean on. A name the config lacks, or a
// string row without choices, is passed over silently.
void set_property(GObject *config, const ParameterInfo &row, double value) {
  const char *name = config_property(row);
  GParamSpec *property = g_object_class_find_property(G_OBJECT_GET_CLASS(config), name);
  if (!property) return;
  if (property->value_type == G_TYPE_INT) g_object_set(config, name, static_cast<gint>(value), nullptr);
  else if (property->value_type == G_TYPE_BOOLEAN) g_object_set(config, name, value != 0, nullptr);
  else if (property->value_type == G_TYPE_DOUBLE) g_object_set(config, name, value, nullptr);
  else if (property->value_type == G_TYPE_STRING && row.choices)
    g_object_set(config, name, choice_nick(row, static_cast<int32_t>(value)), nullptr);
}

// Setting one side of a closed chain sets the other too: two different
// values open it first.
void open_chain_for(const OperationSettings &s, const SettingsFileControls &c) {
  const bool color = s.method == METHOD_COLOR;
  // Compares only the pair that belongs to the settings' method. With sigmas 3 and 5 under a
  // closed chain, writing the 5 would also change the side already set to 3. Equal sigmas leave
  // the chain as it is.
  const bool differ = color ? s.color_xsigma != s.color_ysigma : s.hp_xsigma != s.hp_ysigma;
  if (differ) gimp_chain_button_set_active(GIMP_CHAIN_BUTTON(color ? c.color_chain : c.highpass_chain), FALSE);
}

void show_settings(const OperationSettings &s, const SettingsFileControls &c) {
  open_chain_for(s, c);
  for (const ParameterInfo *row : named_settings()) {
    // Compared by address, so named_settings() must point at the very row that procedure_parameter
    // returns, not at a copy.
    if (row == &procedure_parameter(PARAM_METHOD)) continue;
    const ParameterInfo &filled = filled_row(*row, s.method);
    set_property(c.config, filled, *member_value(s, filled));
  }
  // The method last, by the radio buttons and the page, as a user picks it.
  if (s.method != METHOD_COLOR) gtk_toggle_button_set_active(s.method == METHOD_GAUSS ? c.gauss : c.polynome, TRUE);
  // The colour method leaves both radio buttons alone and is shown by the page only.
  gtk_notebook_set_current_page(c.notebook, s.method == METHOD_COLOR ? COLOR_PAGE : HIGHPASS_PAGE);
}

// Heap copy of the controls, because clicks come long after the caller's reference may be gone.
// The widget and config pointers are borrowed: no reference is taken or dropped here.
struct ButtonData {
  GtkWidget *dialog;
  SettingsFileControls controls;
};

void save_clicked(GtkButton *, gpointer data) {
  auto *buttons = static_cast<ButtonData *>(data);
  const std::string path = chosen_settings_file(buttons->dialog, true);
  if (path.empty()) return;
  const std::string problem = save_dialog_settings(path, buttons->controls);
  if (!problem.empty()) show_settings_file_problem(buttons->dialog, problem);
}

void load_clicked(GtkButton *, gpointer data) {
  auto *buttons = static_cast<ButtonData *>(data);
  const std::string path = chosen_settings_file(buttons->dialog, false);
  if (path.empty()) return;
  const std::string problem = load_settings_into_dialog(path, buttons->controls);
  if (!problem.empty()) show_settings_file_problem(buttons->dialog, problem);
}

// Runs when the closure it was connected with is finalised, as when the button is destroyed.
void free_buttons(gpointer data, GClosure *) { delete static_cast<ButtonData *>(data); }

// GIMP packs its own settings buttons at the foot of the content area;
// ours go in a row of their own just above them: in GIMP's row, whose
// buttons are all as wide as the widest, they would widen the dialog.
GtkWidget *settings_button_row(GtkWidget *dialog) {
  GtkWidget *row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_box_set_spacing(GTK_BOX(row), 6);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_START);
  // Children packed at the end stack upwards in call order, so whatever was packed there earlier
  // stays below this row.
  gtk_box_pack_end(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, FALSE, FALSE, 3);
  gtk_widget_show(row);
  return row;
}

void add_button(GtkWidget *row, const char *label, const char *tooltip, GCallback clicked, ButtonData *data,
                GClosureNotify free_data) {
  GtkWidget *button = gtk_button_new_with_mnemonic(label);
  gtk_widget_set_tooltip_text(button, tooltip);
  g_signal_connect_data(button, "clicked", clicked, data, free_data, static_cast<GConnectFlags>(0));
  gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
  gtk_widget_show(button);
}

}  // namespace

void add_settings_file_buttons(GtkWidget *dialog, const SettingsFileControls &controls) {
  GtkWidget *row = settings_button_row(dialog);
  auto *data = new ButtonData{dialog, controls};
  // Both buttons share one ButtonData, so only this connection gets free_buttons; passing it to
  // the second as well would delete the data twice.
  add_button(row, "Save to _File…",
             "Write these settings to a file that this dialog, GIMP 2.10's and pellisand-batch --settings read",
             G_CALLBACK(save_clicked), data, free_buttons);
  add_button(row, "Loa_d from File…", "Set the controls from a settings file", G_CALLBACK(load_clicked), data,
             nullptr);
}

std::string load_settings_into_dialog(const std::string &path, const SettingsFileControls &controls) {
  const SettingsFileReading file = load_settings_file(path);
  if (!file.error.empty()) return file.error;
  // The file is laid over what the dialog shows now, and the ranges are then checked for the
  // resulting method, which the file may have changed. Nothing is written to a control until both
  // checks have passed.
  const OperationSettings loaded = settings_with_file(shown_settings(controls), file);
  const std::string beyond = beyond_dialog_ranges(path, file, loaded.method);
  if (!beyond.empty()) return beyond;
  show_settings(loaded, controls);
  return std::string();
}

std::string save_dialog_settings(const std::string &path, const SettingsFileControls &controls) {
  return save_settings_file(path, shown_settings(controls));
}
