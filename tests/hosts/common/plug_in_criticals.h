// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a GIMP session's log in which one of our plug-in processes
// (their names start with "pellisand") says that GLib, GTK or libgimp
// refused a call. GIMP's own criticals are its business and not counted,
// as is libgimpui's note that a dialog found no GIMP window to stand on:
// the tests' GIMP runs without its interface, and every plug-in's dialog
// gets it there.
#pragma once

#include <sstream>
#include <string>

inline std::string plug_in_criticals(const std::string &log) {
  std::istringstream in(log);
  std::string found;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("(pellisand", 0) == 0 && line.find("-CRITICAL **") != std::string::npos &&
        line.find("gimp_window_transient_on_mapped") == std::string::npos)
      found += line + "\n";
  return found;
}
