// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/temporary_names.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Only letters, digits and '-' of the host name, so that the name parses
// back without doubt.
std::string host_part() {
  // Zero-filled and passed one byte short, so a truncated name still ends in a null byte.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "host";
  std::string part;
  for (const char *c = host; *c; ++c) part += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
  return part.empty() ? "host" : part;
}

// Worked out once and kept, so that the names made and the names recognised by this process carry
// the same host part.
const std::string &this_host() {
  static const std::string host = host_part();
  return host;
}

bool all_digits(const std::string &text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A zombie has ended too, though kill() still finds it: a killed run's
// workers stay zombies for as long as nothing reaps them.
bool process_has_ended(pid_t pid) {
  // Signal 0 only probes. An error other than ESRCH, such as EPERM for another user's process,
  // means that the process exists.
  if (kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // "PID (NAME) STATE ...": the name may hold any byte, ')' too.
  const size_t name_end = text.rfind(')');
  // The state letter sits two bytes after the last ')'. Where /proc gives no text, the process
  // counts as running and its files stay.
  return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'Z';
}

int remove_matching(const std::string &folder, const std::function<bool(pid_t owner)> &wanted) {
  DIR *dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent *entry = readdir(dir)) {
    const pid_t owner = temporary_owner(entry->d_name);
    // Owner 0 marks a name that is not ours, so foreign files are passed over before `wanted` is
    // asked.
    if (owner <= 0 || !wanted(owner)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    // lstat looks at the entry itself, so a link carrying a matching name is not removed. Only
    // successful removals are counted.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace

std::string temporary_prefix(pid_t pid) { return ".pellisand-" + this_host() + "-" + std::to_string(pid) + "-"; }

// Reads back what temporary_prefix and the counter and suffix of temporary_beside produce. On host
// "node-1", ".pellisand-node-1-4321-7.json" gives 4321; the host is matched as a whole, so its own
// '-' does no harm. Changes to either side of the pattern must be made in both.
pid_t temporary_owner(const std::string &name) {
  const std::string start = ".pellisand-" + this_host() + "-";
  if (name.compare(0, start.size(), start) != 0) return 0;
  // PID "-" N "." EXT, every part present.
  const size_t dash = name.find('-', start.size());
  const size_t dot = dash == std::string::npos ? dash : name.find('.', dash);
  if (dot == std::string::npos || dot + 1 == name.size()) return 0;
  const std::string pid = name.substr(start.size(), dash - start.size());
  const std::string counter = name.substr(dash + 1, dot - dash - 1);
  for (char c : name.substr(dot + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  // Nine digits at most keep the value within a 32-bit pid_t and stol from throwing.
  if (!all_digits(pid) || !all_digits(counter) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

int remove_temporaries_of(pid_t pid, const std::string &folder) {
  return remove_matching(folder, [pid](pid_t owner) { return owner == pid; });
}

// A process id that has since been reused looks alive, so such files are left for a later call.
int remove_stale_temporaries(const std::string &folder) {
  return remove_matching(folder, [](pid_t owner) { return owner != getpid() && process_has_ended(owner); });
}
