// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gimp_route/gimp_console.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// What "PROGRAM --version" prints, without a shell: a path may hold any byte.
std::string version_text(const std::string &program) {
  // The child's standard output goes into a pipe that the parent reads. When the pipe, the fork or
  // the exec fails, the text stays empty and parse_release turns it down.
  int out[2];
  if (pipe(out) != 0) return std::string();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(program.c_str(), program.c_str(), "--version", static_cast<char *>(nullptr));
    // Reached only when execl fails. _exit leaves without flushing the stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent holds the write end open, read would never report the end of the output.
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; pid > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0 && text.size() < 4096;)
    text.append(buffer, static_cast<size_t>(n));
  // Closed before waiting: a child with more to print then gets a write error instead of blocking
  // on a full pipe, which would hang waitpid.
  close(out[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return text;
}

// "GNU Image Manipulation Program version 3.2.6" gives 3 and 2.
bool parse_release(const std::string &text, int *major, int *minor) {
  const size_t at = text.find("version ");
  return at != std::string::npos && std::sscanf(text.c_str() + at + 8, "%d.%d", major, minor) == 2;
}

bool is_console_name(const std::string &name, int major) {
  const std::string versioned = "gimp-console-" + std::to_string(major);
  // For major 3 this takes "gimp-console-3.2" but not "gimp-console-30", as the dot is required.
  return name == "gimp-console" || name == versioned || name.rfind(versioned + ".", 0) == 0;
}

std::vector<std::string> candidates(int major) {
  std::vector<std::string> found;
  const char *path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    DIR *dir = opendir(folder.c_str());
    if (!dir) continue;
    while (const dirent *entry = readdir(dir)) {
      const std::string file = folder + "/" + entry->d_name;
      if (is_console_name(entry->d_name, major) && access(file.c_str(), X_OK) == 0) found.push_back(file);
    }
    closedir(dir);
  }
  return found;
}

}  // namespace

GimpConsole find_gimp_console(int major) {
  GimpConsole best;
  for (const std::string &program : candidates(major)) {
    GimpConsole c;
    c.path = program;
    // The version the program reports decides, not its name.
    if (!parse_release(version_text(program), &c.major, &c.minor) || c.major != major) continue;
    // Between equal minor versions the one found first stays, so earlier PATH folders win.
    if (best.path.empty() || c.minor > best.minor) best = c;
  }
  return best;
}
