// SPDX-License-Identifier: GPL-3.0-or-later
// GIMP's console programs, found by what is installed: GIMP 2.10 names its
// console gimp-console-2.10, GIMP 3.0 gimp-console-3.0, GIMP 3.2
// gimp-console-3.2, and each may also install gimp-console-3 and
// gimp-console. A name alone does not tell the release, so each candidate
// is asked for its version.
#pragma once

#include <string>

struct GimpConsole {
  std::string path;  // empty: none found
  int major = 0;
  int minor = 0;
  std::string release() const { return std::to_string(major) + "." + std::to_string(minor); }
};

// The newest installed console of GIMP `major` (2 or 3) on PATH.
GimpConsole find_gimp_console(int major);
