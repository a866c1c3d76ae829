// SPDX-License-Identifier: GPL-3.0-or-later
// The processors a task may use: under a scheduler the process gets some
// cores (its affinity mask) or a share of time (the control group's CPU
// quota), not the machine.
#pragma once

#include <string>

// The cpu.max quota of cgroup v2 ("QUOTA PERIOD", or "max PERIOD" for none)
// in whole processors, rounded up and at least 1; 0 when there is no quota
// or the file cannot be read.
int cpu_quota_in_cpus(const std::string &cpu_max_path);

// The same for cgroup v1's cpu controller: cpu.cfs_quota_us (-1 for none)
// over cpu.cfs_period_us, in the folder `cpu_folder`.
int cfs_quota_in_cpus(const std::string &cpu_folder);

// The fewer of the processors in the affinity mask and the quotas of the
// process's own control group and those above it, cgroup v2 or v1.
int usable_cpus();
