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

// On 15 threads 6 jobs were fastest (8 within 3%, 3 a third slower): the
// encoders run on one thread each, the core on the threads left to it.
int default_job_count(size_t file_count) {
  const int jobs = std::max(1, hardware_threads() * 2 / 5);
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), std::max<size_t>(1, file_count)));
}

int core_threads_per_job(int jobs) { return (hardware_threads() + jobs - 1) / jobs; }
