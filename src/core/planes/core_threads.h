// SPDX-License-Identifier: GPL-3.0-or-later
// The core's worker threads. The host decides how many the core may use;
// kernels stay single-threaded and the caller splits the work.
#pragma once

#include <atomic>
#include <functional>

#include "core/planes/core_cancel.h"

// The calling thread's count, for the work it does and hands to the core's
// threads; below 1 means "as many as the processor has". Each operation
// sets its own (run_operation), so operations at once in one process do not
// see each other's.
void set_core_thread_count(int count);
int core_thread_count();
// The count as set, before "below 1" is resolved.
int configured_core_thread_count();

// What a thread knows of the operation it works for: its thread count and
// its cancellation check. A thread that the operation starts itself takes
// both over for its lifetime with ScopedCoreWorkOnThread; run_workers does
// so for the pool's threads.
struct CoreWork {
  int threads;
  const StillWanted *still_wanted;
};
CoreWork current_core_work();

class ScopedCoreWorkOnThread {
 public:
  explicit ScopedCoreWorkOnThread(const CoreWork &work);
  ~ScopedCoreWorkOnThread();
  ScopedCoreWorkOnThread(const ScopedCoreWorkOnThread &) = delete;
  ScopedCoreWorkOnThread &operator=(const ScopedCoreWorkOnThread &) = delete;

 private:
  const int previous_threads_;
  const ScopedStillWantedOnThread check_;
};

// Sets the count for its own lifetime and then restores the one before, so
// that a failed test or an early return cannot leak it to later work.
class ScopedCoreThreadCount {
 public:
  explicit ScopedCoreThreadCount(int count) : previous_(configured_core_thread_count()) {
    set_core_thread_count(count);
  }
  ~ScopedCoreThreadCount() { set_core_thread_count(previous_); }
  ScopedCoreThreadCount(const ScopedCoreThreadCount &) = delete;
  ScopedCoreThreadCount &operator=(const ScopedCoreThreadCount &) = delete;

 private:
  const int previous_;
};

// Hands out task indices 0 .. count-1, each exactly once, to whichever
// worker asks first.
class TaskQueue {
 public:
  explicit TaskQueue(int count) : count_(count) {}
  // The next task, or -1 when all have been taken.
  int take() {
    const int task = next_.fetch_add(1, std::memory_order_relaxed);
    return task < count_ ? task : -1;
  }

 private:
  std::atomic<int> next_{0};
  const int count_;
};

// How many workers a job of `task_count` tasks gets: never more than tasks.
int worker_count_for(int task_count);

// Runs worker(0) on the calling thread and worker(1 .. workers-1) on threads
// kept for the purpose, and returns when all have finished. If a thread
// cannot be started the others (the caller's among them) take over its
// tasks, so a worker must loop on a shared TaskQueue rather than own a fixed
// share. Calls from several threads at once each get threads (the kept ones
// serve one call at a time); a worker must not call run_workers itself.
void run_workers(int workers, const std::function<void(int worker)> &worker);

// Calls body(task) once for each task 0 .. tasks-1, spread over the core's
// threads; for work whose tasks are independent.
void parallel_tasks(int tasks, const std::function<void(int task)> &body);

// Calls body(first, end) for consecutive ranges of rows that together cover
// 0 .. rows-1, spread over the core's threads; for per-pixel loops whose rows
// are independent, so that the split cannot change a result. Small planes
// stay on the calling thread.
void parallel_rows(int rows, int width, const std::function<void(int first, int end)> &body);
