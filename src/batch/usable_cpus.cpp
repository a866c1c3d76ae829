/*
 * Finds how many processors this process may use. The count starts from the affinity mask and is
 * lowered to the smallest cgroup quota found on the walk from the process's own folder up to the
 * cgroup root. The result is at least 1, as both sources are rounded up to 1 and a quota of 0
 * means no limit.
 */
#include "batch/usable_cpus.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace {

int affinity_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The cgroup v2 folder of this process ("0::/PATH" in /proc/self/cgroup).
std::string own_cgroup_folder() {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
  return std::string();
}

}  // namespace

int cpu_quota_in_cpus(const std::string &cpu_max_path) {
  std::ifstream in(cpu_max_path);
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
  long long microseconds = 0;
  try {
    microseconds = std::stoll(quota);
  } catch (const std::exception &) {
    return 0;
  }
  if (microseconds <= 0) return 0;
  // Rounds up, so a part of a processor counts as a whole one: 150000 per 100000 gives 2, and
  // 50000 gives 1.
  return static_cast<int>(std::max(1LL, (microseconds + period - 1) / period));
}

int usable_cpus() {
  int cpus = affinity_cpus();
  // Every quota above the process binds it too: the smallest counts.
  std::string folder = own_cgroup_folder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string root = "/sys/fs/cgroup";
  // An empty folder fails the first test, which leaves the affinity count alone.
  for (; folder.rfind(root, 0) == 0 && folder.size() >= root.size(); folder.resize(folder.rfind('/'))) {
    if (const int quota = cpu_quota_in_cpus(folder + "/cpu.max")) cpus = std::min(cpus, quota);
    if (folder.size() == root.size()) break;
  }
  return cpus;
}
