// SPDX-License-Identifier: GPL-3.0-or-later
// Files processed N at once, each worker a forked process: the core's
// thread pool is one per process and runs one parallel job at a time, so
// separate processes are what lets N calls compute side by side (and a
// crash in a decoder costs one file, not the run).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "batch/plan/file_outcome.h"

struct WorkerCallbacks {
  std::function<void(size_t index)> started;
  std::function<void(size_t index, const FileOutcome &outcome)> finished;
  std::function<void()> tick;  // about once a second while files are in work
  // A worker that died or was stopped while processing `index`: what it
  // left behind is cleared here.
  std::function<void(size_t index, pid_t worker)> abandoned;
  // Whether file `index` may start now, given those in work (by default
  // any): the memory budget's say.
  std::function<bool(size_t index, const std::vector<size_t> &in_work)> may_start;
};

// Calls process(i) for every i below count, in up to `jobs` processes, and
// hands each outcome to the callbacks in this process. SIGINT and SIGTERM
// stop every worker (each file in work is abandoned) and end the call
// early: it returns that signal's number, else 0. A library that calls
// exit() inside a worker ends only that worker, at once, and its file is
// reported with the status.
int run_in_workers(size_t count, int jobs, const std::function<FileOutcome(size_t index)> &process,
                   const WorkerCallbacks &callbacks);
