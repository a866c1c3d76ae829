// SPDX-License-Identifier: GPL-3.0-or-later
// "Save to File…" and "Load from File…" beside GIMP's own "Save Settings"
// and "Load Saved Settings": the settings as a file that pellisand-batch
// --settings and both GIMPs' dialogs read. Loading sets the config, which
// the controls show, as editing them would.
#pragma once

#include <libgimp/gimpui.h>

#include <functional>
#include <string>

struct SettingsFileControls {
  GObject *config;  // the procedure config the pages are bound to
  GtkNotebook *notebook;
  GtkToggleButton *gauss;
  GtkToggleButton *polynome;
  GtkWidget *color_chain;     // the colour blur's sigma pair
  GtkWidget *highpass_chain;  // the high-pass's
  std::function<int32_t()> method_shown;
};

// Adds both buttons in a row above GIMP's own settings buttons.
void add_settings_file_buttons(GtkWidget *dialog, const SettingsFileControls &controls);

// Sets the dialog from the file at `path`; a file that cannot be read
// whole, or asks for values beyond what the controls offer, changes
// nothing. Returns what is wrong, or nothing.
std::string load_settings_into_dialog(const std::string &path, const SettingsFileControls &controls);

// Writes the settings OK would run with to `path`; returns what went wrong, or nothing.
std::string save_dialog_settings(const std::string &path, const SettingsFileControls &controls);
