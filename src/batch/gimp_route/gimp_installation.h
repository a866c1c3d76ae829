// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP that runs a --gimp batch: GIMP 3 (the newer host) when its
// console and the plug-in are installed, else GIMP 2.10. Each release reads
// plug-ins from its own user folder (~/.config/GIMP/2.10, 3.0, 3.2, or
// $GIMP2_DIRECTORY / $GIMP3_DIRECTORY) and from the system's.
#pragma once

#include <string>

#include "batch/gimp_route/gimp_console.h"

struct GimpInstallation {
  GimpConsole console;
  std::string plugin;  // the plug-in's executable that this GIMP reads
};

// False, with the reason in *problem, when no GIMP with the plug-in is found.
bool find_gimp_installation(GimpInstallation *found, std::string *problem);
