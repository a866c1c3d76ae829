// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/job_count.h"

#include <algorithm>

#include "batch/schedule/usable_cpus.h"

namespace {

// What a scheduler gave this task (its cores, its quota), not the machine.
int hardware_threads() {
  static const int cpus = usable_cpus();
  return cpus;
}

}  // namespace

// A file's decoding, encoding and fit run on one thread each, the blur on
// the threads left to it. Up to 8 CPUs a job per CPU was fastest (on 4,
// 1.18 to 1.39 times as fast as one job of four threads; on 8, 1.22 times as
// fast as 3 jobs); on 15, 6 jobs of 2 threads (8 jobs of one thread were 18 %
// slower, 7 jobs 5 %, 5 jobs of 3 threads the same).
int default_job_count(size_t file_count) {
  const int cpus = std::max(1, hardware_threads());
  const int jobs = cpus <= 8 ? cpus : cpus * 2 / 5;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), std::max<size_t>(1, file_count)));
}

// Rounded down, so that the jobs' threads together stay within the CPUs.
int core_threads_per_job(int jobs) { return std::max(1, hardware_threads() / std::max(1, jobs)); }
