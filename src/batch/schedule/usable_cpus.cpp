// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/usable_cpus.h"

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

constexpr const char *CGROUP_ROOT = "/sys/fs/cgroup";

// This process's line for a hierarchy in /proc/self/cgroup: "0::/PATH" for
// cgroup v2, "N:CONTROLLERS:/PATH" for v1, whose controllers' mount folder
// is named by the list ("cpu", or "cpu,cpuacct"). Returns the mount folder
// and sets `path`; empty when the process has no such line.
std::string own_cgroup(bool v2, std::string *path) {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    *path = line.substr(second + 1);
    if (v2 && line.rfind("0::", 0) == 0) return CGROUP_ROOT;
    if (!v2 && ("," + controllers + ",").find(",cpu,") != std::string::npos)
      return std::string(CGROUP_ROOT) + "/" + controllers;
  }
  return std::string();
}

// The smallest quota from the process's folder up to the mount: every
// quota above the process binds it too.
template <typename Quota>
int smallest_quota(const std::string &mount, std::string path, Quota quota_of) {
  int smallest = 0;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (;;) {
    const std::string folder = path == "/" ? mount : mount + path;
    if (const int quota = quota_of(folder)) smallest = smallest ? std::min(smallest, quota) : quota;
    if (path.empty() || path == "/") break;
    path.resize(path.rfind('/'));
    if (path.empty()) path = "/";
  }
  return smallest;
}

long long number_in(const std::string &file) {
  std::ifstream in(file);
  long long number = 0;
  return in >> number ? number : 0;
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
  return static_cast<int>(std::max(1LL, (microseconds + period - 1) / period));
}

int cfs_quota_in_cpus(const std::string &cpu_folder) {
  const long long quota = number_in(cpu_folder + "/cpu.cfs_quota_us");
  const long long period = number_in(cpu_folder + "/cpu.cfs_period_us");
  if (quota <= 0 || period <= 0) return 0;
  return static_cast<int>(std::max(1LL, (quota + period - 1) / period));
}

int usable_cpus() {
  int cpus = affinity_cpus();
  std::string path;
  std::string mount = own_cgroup(true, &path);
  if (!mount.empty()) {
    const int quota =
        smallest_quota(mount, path, [](const std::string &folder) { return cpu_quota_in_cpus(folder + "/cpu.max"); });
    if (quota) cpus = std::min(cpus, quota);
  }
  mount = own_cgroup(false, &path);
  if (!mount.empty()) {
    const int quota = smallest_quota(mount, path, cfs_quota_in_cpus);
    if (quota) cpus = std::min(cpus, quota);
  }
  return cpus;
}
