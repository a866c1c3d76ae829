// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gimp_route/gimp_installation.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// Finds a GIMP console that has the plug-in installed, trying GIMP 3 before GIMP 2 and taking the
// newest console of each. The user's own plug-in folder is tried before the system ones, and the
// first path that access reports as executable ends the search. Otherwise the releases tried are
// gathered into the problem text.
std::string user_folder(const GimpConsole &console) {
  const char *own = std::getenv(console.major == 3 ? "GIMP3_DIRECTORY" : "GIMP2_DIRECTORY");
  // A variable that is set but empty counts as unset, here and for XDG_CONFIG_HOME.
  if (own && *own) return own;
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  // With HOME as /home/user and release 3.2, the result is /home/user/.config/GIMP/3.2.
  const std::string base = xdg && *xdg ? xdg : std::string(home ? home : "") + "/.config";
  return base + "/GIMP/" + console.release();
}

// GIMP 3 wants each plug-in in a folder of its own name; GIMP 2.10 takes both.
// Debian's GIMP 3 reads its system plug-ins below lib/<multiarch> only.
std::vector<std::string> plugin_paths(const GimpConsole &console) {
  const std::string user = user_folder(console) + "/plug-ins/pellisand";
  if (console.major == 3)
    return {user + "/pellisand", "/usr/lib/" PELLISAND_LIBRARY_ARCHITECTURE "/gimp/3.0/plug-ins/pellisand/pellisand",
            "/usr/lib/gimp/3.0/plug-ins/pellisand/pellisand"};
  return {user, user + "/pellisand", "/usr/lib/gimp/2.0/plug-ins/pellisand"};
}

}  // namespace

bool find_gimp_installation(GimpInstallation *found, std::string *problem) {
  std::string looked;
  for (int major : {3, 2}) {
    const GimpConsole console = find_gimp_console(major);
    // Adds nothing to looked, so an empty looked after the loop means that no console was found at
    // all.
    if (console.path.empty()) continue;
    for (const std::string &plugin : plugin_paths(console)) {
      if (access(plugin.c_str(), X_OK) == 0) {
        *found = {console, plugin};
        return true;
      }
    }
    // Each entry ends in ";" to separate it from the next; the last one is cut off below.
    looked += " GIMP " + console.release() + " (" + console.path + ") has no Pellisand plug-in in " +
              plugin_paths(console)[0] + " or " + plugin_paths(console).back() + ";";
  }
  *problem = looked.empty() ? "no GIMP was found on PATH (looked for gimp-console-3.N, gimp-console-2.10, "
                              "gimp-console-3 and gimp-console)"
                            : "no GIMP with the Pellisand plug-in installed was found:" + looked.substr(0, looked.size() - 1);
  *problem += "; install GIMP and the plug-in (`cmake --install build`)";
  // *found is left untouched on failure, as *problem is on success.
  return false;
}
