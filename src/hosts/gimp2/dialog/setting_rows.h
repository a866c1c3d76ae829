// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the settings that came after the 13, made from their rows in
// the parameter table, at the foot of each page that runs an operation
// reading them: a choice as a combo box, a number as a slider with a spin
// to type it, a switch as a check box, each labelled as the table says.
// Each edit is written into the extended record at once and shown on the
// other page too.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/filter_settings.h"

enum SettingPage { SETTINGS_ON_COLOR_PAGE, SETTINGS_ON_HIGHPASS_PAGE, SETTING_PAGE_COUNT };

// Kept under "wdata" on the colour page's rows.
struct SettingRowsData {
  int updating;  // set while one widget updates the others
  ExtendedRecord *extended;
  // Each setting's widget on each page; null where the page has none.
  GtkWidget *widgets[EXTENDED_SETTING_COUNT][SETTING_PAGE_COUNT];
};

// The colour page's rows first, then the Highpass page's, shown; `extended`
// must outlive them, and the colour page's rows (which own `*data`) the
// Highpass page's.
GtkWidget *create_setting_rows(ExtendedRecord *extended, SettingPage page, SettingRowsData **data);

// Sets a setting's widget to `value`, as the user would.
void show_setting_value(const ParameterInfo &row, GtkWidget *widget, double value);

// The signal a setting's widget emits when the user edits it.
const char *setting_edit_signal(int setting);
