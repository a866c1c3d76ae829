// SPDX-License-Identifier: GPL-3.0-or-later
// Where the help pages installed with the plug-in are: in a folder beside
// its executable (`cmake --install` and the packages put them there), so
// that a user's plug-in folder and a system one find them alike.
#pragma once

#include <glib.h>

#include <string>

// The folder `name` beside the running executable, as a file:// URI, the
// form GIMP's help system takes; empty when the executable is unknown.
inline std::string help_folder_uri(const char *name) {
  gchar *exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) return "";
  gchar *folder = g_path_get_dirname(exe);
  gchar *path = g_build_filename(folder, name, nullptr);
  gchar *uri = g_filename_to_uri(path, nullptr, nullptr);
  const std::string result = uri ? uri : "";
  g_free(uri);
  g_free(path);
  g_free(folder);
  g_free(exe);
  return result;
}
