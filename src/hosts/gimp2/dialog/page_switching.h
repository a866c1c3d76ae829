// SPDX-License-Identifier: GPL-3.0-or-later
// The page in front of the notebook decides the operation: "Adjust color"
// selects the colour adjustment, "Highpass" the method of its radio buttons.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/dialog/setting_rows.h"
#include "hosts/gimp2/filter_settings.h"

// run_dialog's own record, the user data of page_switched.
struct DialogContext {
  FilterSettings *settings;
  GtkWidget *color_page;     // notebook page 0
  GtkWidget *highpass_page;  // notebook page 1, with its HighpassPageData under "wdata"
  GtkWidget *dialog;
  SettingRowsData *setting_rows;  // both pages' rows of the later settings
};

// "switch-page" callback.
void page_switched(GtkNotebook *notebook, gpointer page, guint page_num, gpointer data);

// Sets `method` from the high-pass page's radio buttons; leaves it when neither is active.
void read_highpass_method(GtkWidget *highpass_page, FilterSettings *settings);

// Shows the notebook with both pages (appended as 0 and 1), brings the page of
// the entry `method` to the front and only then starts following page
// switches, so opening the dialog never changes `method`.
void open_settings_notebook(GtkNotebook *notebook, DialogContext *context);
