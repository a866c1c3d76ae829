// Files processed N at once, each worker a forked process: the core's
// thread pool is one per process and runs one parallel job at a time, so
// separate processes are what lets N calls compute side by side (and a
// crash in a decoder costs one file, not the run).
#pragma once

#include <cstddef>
#include <functional>

#include "batch/file_outcome.h"

struct WorkerCallbacks {
  std::function<void(size_t index)> started;
  std::function<void(size_t index, const FileOutcome &outcome)> finished;
  std::function<void()> tick;  // about once a second while files are in work
};

// Calls process(i) for every i below count, in up to `jobs` processes, and
// hands each outcome to the callbacks in this process.
void run_in_workers(size_t count, int jobs, const std::function<FileOutcome(size_t index)> &process,
                    const WorkerCallbacks &callbacks);
