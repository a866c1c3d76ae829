// SPDX-License-Identifier: GPL-3.0-or-later
// "Save to File…" and "Load from File…" under the dialog's pages: the
// settings as a file that pellisand-batch --settings and both GIMPs' dialogs
// read. Loading sets the controls, so each value arrives as if typed.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "hosts/gimp2/dialog/page_switching.h"

// Adds both buttons in a row under the pages; `notebook` and
// `context` must outlive the dialog.
void add_settings_file_buttons(GtkNotebook *notebook, DialogContext *context);

// Sets the controls of both pages and the notebook from the file at `path`;
// a file that cannot be read whole, or asks for values beyond what the
// controls offer, changes nothing. Returns what is wrong, or nothing.
std::string load_settings_into_dialog(const std::string &path, GtkNotebook *notebook, DialogContext *context);

// Writes the settings the dialog would run with to `path`; returns what
// went wrong, or nothing.
std::string save_dialog_settings(const std::string &path, const DialogContext &context);
