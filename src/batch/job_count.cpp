/*
 * Divides the hardware threads between files processed at once and threads for each.
 */
#include "batch/job_count.h"

#include <algorithm>
#include <thread>

namespace {

int hardware_threads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace

int default_job_count(size_t file_count) {
  const int jobs = std::max(1, hardware_threads() / 4);
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), std::max<size_t>(1, file_count)));
}

// Rounds up: 16 threads over 3 jobs give 6 each.
int core_threads_per_job(int jobs) { return (hardware_threads() + jobs - 1) / jobs; }
