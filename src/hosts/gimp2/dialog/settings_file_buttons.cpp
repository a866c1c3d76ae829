// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/settings_file_buttons.h"

// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "core/settings/setting_keys.h"
#include "core/settings/settings_file_access.h"
#include "hosts/common/settings_file_chooser.h"
#include "hosts/gimp2/dialog/color_page.h"
#include "hosts/gimp2/dialog/free_wdata.h"
#include "hosts/gimp2/dialog/highpass_page.h"
#include "hosts/gimp2/dialog/setting_rows.h"
#include "hosts/gimp2/dialog/sigma_group.h"

namespace {

// Adds the two file buttons and carries settings between a file and the open dialog. Saving
// collects the settings from both records; loading applies the file over the current settings,
// checks the outcome against what the controls offer, and only then sets the widgets, whose own
// handlers write the records. The check has to come first, because show_settings changes the
// controls one by one and keeps nothing to restore them from. Problems travel back as strings,
// empty on success, which the click handlers show to the user.
constexpr gint COLOR_PAGE = 0;
constexpr gint HIGHPASS_PAGE = 1;

// Opens the chain only for two different values: setting one side of a
// closed chain sets the other too.
void show_sigmas(GtkWidget *group_widget, float x, float y) {
  auto *group = static_cast<SigmaGroupData *>(g_object_get_data(G_OBJECT(group_widget), WDATA_KEY));
  if (x != y) gimp_chain_button_set_active(GIMP_CHAIN_BUTTON(group->chain), FALSE);
  // With x = 2 and y = 5 the chain is open by now, so each value lands on its own side; with it
  // closed, the second call would turn X into 5 too. Equal values need no opening, since the copy
  // brings the same number.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), x);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), y);
}

// Touches widgets only and leaves the records to their change handlers. A control that already
// shows its value emits nothing, and its record entry already holds it.
void show_settings(const OperationSettings &s, GtkNotebook *notebook, DialogContext *context) {
  auto *color = static_cast<ColorPageData *>(g_object_get_data(G_OBJECT(context->color_page), WDATA_KEY));
  auto *highpass = static_cast<HighpassPageData *>(g_object_get_data(G_OBJECT(context->highpass_page), WDATA_KEY));
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(color->blur_check), s.color_blur);
  show_sigmas(color->sigma_group, s.color_xsigma, s.color_ysigma);
  show_sigmas(highpass->sigma_group, s.hp_xsigma, s.hp_ysigma);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(highpass->xdegree_spin), s.degree_x);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(highpass->ydegree_spin), s.degree_y);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(highpass->samples_spin), s.nsamples);
  for (int setting = 0; setting < EXTENDED_SETTING_COUNT; ++setting) {
    const ParameterInfo &row = extended_setting(setting);
    // One page's widget is enough: each edit is shown on the other.
    for (GtkWidget *widget : context->setting_rows->widgets[setting])
      if (widget) {
        // The resulting signal runs setting_edited, which stores the value and updates the widget
        // on the other page. A setting without a widget on either page is passed over.
        show_setting_value(row, widget, *member_value(s, row));
        break;
      }
  }
  // The method last, by the page and the radio buttons, as a user picks it.
  if (s.method != METHOD_COLOR)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s.method == METHOD_GAUSS ? highpass->gauss_radio : highpass->polynome_radio), TRUE);
  // For METHOD_COLOR neither radio button was touched, so the Highpass page keeps its earlier
  // choice behind the colour page.
  gtk_notebook_set_current_page(notebook, s.method == METHOD_COLOR ? COLOR_PAGE : HIGHPASS_PAGE);
}

// Both pointers are borrowed. The struct itself is allocated with g_new0 and so must stay plain
// data, without members that need a constructor.
struct ButtonData {
  GtkNotebook *notebook;
  DialogContext *context;
};

void save_clicked(GtkButton *, gpointer data) {
  auto *buttons = static_cast<ButtonData *>(data);
  const std::string path = chosen_settings_file(buttons->context->dialog, true);
  // An empty path means there is no file to write, so the click ends without a message.
  if (path.empty()) return;
  const std::string problem = save_dialog_settings(path, *buttons->context);
  if (!problem.empty()) show_settings_file_problem(buttons->context->dialog, problem);
}

void load_clicked(GtkButton *, gpointer data) {
  auto *buttons = static_cast<ButtonData *>(data);
  const std::string path = chosen_settings_file(buttons->context->dialog, false);
  if (path.empty()) return;
  const std::string problem = load_settings_into_dialog(path, buttons->notebook, buttons->context);
  if (!problem.empty()) show_settings_file_problem(buttons->context->dialog, problem);
}

// Both buttons receive the same `data`, so it belongs to the row that holds them and not to either
// button.
GtkWidget *add_button(GtkWidget *row, const char *label, const char *tooltip, GCallback clicked, ButtonData *data) {
  GtkWidget *button = gtk_button_new_with_mnemonic(label);
  gtk_widget_set_tooltip_text(button, tooltip);
  g_signal_connect(button, "clicked", clicked, data);
  gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
  return button;
}

}  // namespace

void add_settings_file_buttons(GtkNotebook *notebook, DialogContext *context) {
  // A row of their own under the pages: in the button row they would widen
  // OK and Cancel, which a button box makes as wide as its widest button.
  GtkWidget *row = gtk_hbutton_box_new();
  gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_START);
  gtk_box_set_spacing(GTK_BOX(row), 6);
  gtk_container_set_border_width(GTK_CONTAINER(row), 4);
  ButtonData *data = g_new0(ButtonData, 1);
  data->notebook = notebook;
  data->context = context;
  attach_wdata(row, data);
  // The underscores in the two labels mark F and D as their keyboard mnemonics.
  add_button(row, "Save to _File…",
             "Write these settings to a file that this dialog, GIMP 3's and pellisand-batch --settings read",
             G_CALLBACK(save_clicked), data);
  add_button(row, "Loa_d from File…", "Set the controls from a settings file", G_CALLBACK(load_clicked), data);
  gtk_widget_show_all(row);
  // Packing appends, so the pages must already be in the content area for this row to come out
  // under them.
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(context->dialog))), row, FALSE, FALSE, 0);
}

std::string load_settings_into_dialog(const std::string &path, GtkNotebook *notebook, DialogContext *context) {
  const SettingsFileReading file = load_settings_file(path);
  // This return and the one after the range check both come before show_settings, so a refused
  // file leaves the controls as they were.
  if (!file.error.empty()) return file.error;
  const OperationSettings current = operation_settings_of(*context->settings, *context->setting_rows->extended);
  const OperationSettings loaded = settings_with_file(current, file);
  const std::string beyond = beyond_dialog_ranges(path, file, loaded.method);
  if (!beyond.empty()) return beyond;
  show_settings(loaded, notebook, context);
  return std::string();
}

// Reads the records and not the widgets, which relies on each edit being written to them at once.
std::string save_dialog_settings(const std::string &path, const DialogContext &context) {
  return save_settings_file(path, operation_settings_of(*context.settings, *context.setting_rows->extended));
}
