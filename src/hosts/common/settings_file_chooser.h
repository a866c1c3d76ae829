// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser and the error message of both GIMPs' "Save to File…" and
// "Load from File…": the calls are the same in GTK 2 and GTK 3, so each host
// compiles this header with its own toolkit.
#pragma once

#include <gtk/gtk.h>

#include <string>

// A modal error naming what was wrong with a settings file.
inline void show_settings_file_problem(GtkWidget *parent, const std::string &text) {
  gchar *valid = g_utf8_make_valid(text.c_str(), -1);
  GtkWidget *message = gtk_message_dialog_new(GTK_WINDOW(parent), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                              GTK_BUTTONS_CLOSE, "%s", valid);
  g_free(valid);
  gtk_dialog_run(GTK_DIALOG(message));
  gtk_widget_destroy(message);
}

// The settings file the user picks to save or to load, or "" when they cancel.
inline std::string chosen_settings_file(GtkWidget *parent, bool saving) {
#if GTK_MAJOR_VERSION >= 3
  const char *cancel = "_Cancel", *accept = saving ? "_Save" : "_Open";
#else
  const char *cancel = GTK_STOCK_CANCEL, *accept = saving ? GTK_STOCK_SAVE : GTK_STOCK_OPEN;
#endif
  GtkWidget *chooser = gtk_file_chooser_dialog_new(
      saving ? "Save Pellisand Settings" : "Load Pellisand Settings", GTK_WINDOW(parent),
      saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, cancel, GTK_RESPONSE_CANCEL, accept,
      GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileFilter *ours = gtk_file_filter_new();
  gtk_file_filter_set_name(ours, "Pellisand settings (*.pellisand)");
  gtk_file_filter_add_pattern(ours, "*.pellisand");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), ours);
  GtkFileFilter *all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, "All files");
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), all);
  if (saving) {
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "settings.pellisand");
  }
  std::string path;
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name) path = name;
    g_free(name);
  }
  gtk_widget_destroy(chooser);
  return path;
}
