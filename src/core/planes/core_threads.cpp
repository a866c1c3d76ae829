// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/core_threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>


namespace {

// The calling thread's own: an operation's threads carry it (run_workers,
// ScopedCoreWorkOnThread), so operations at once each keep their count.
thread_local int configured_threads = 0;

int hardware_threads() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

void set_core_thread_count(int count) { configured_threads = count; }

int configured_core_thread_count() { return configured_threads; }

int core_thread_count() { return configured_threads >= 1 ? configured_threads : hardware_threads(); }

CoreWork current_core_work() { return CoreWork{configured_threads, current_still_wanted()}; }

ScopedCoreWorkOnThread::ScopedCoreWorkOnThread(const CoreWork &work)
    : previous_threads_(configured_threads), check_(work.still_wanted) {
  configured_threads = work.threads;
}

ScopedCoreWorkOnThread::~ScopedCoreWorkOnThread() { configured_threads = previous_threads_; }

int worker_count_for(int task_count) {
  return std::max(1, std::min(core_thread_count(), task_count));
}

namespace {

// Threads kept from one job to the next: starting fifteen threads costs
// about a millisecond, as much as a whole pass over a channel's bytes.
// One job at a time (a job's workers must not start jobs of their own); a
// job that finds the pool busy, another operation's, gets threads of its own.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_) t.join();
  }

  // False, having run nothing, when the pool is busy with another job.
  bool try_run(int workers, const std::function<void(int worker)> &job) {
    std::unique_lock<std::mutex> one_job(job_mutex_, std::try_to_lock);
    if (!one_job.owns_lock()) return false;
    const int helpers = grow(workers - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      helpers_ = helpers;
      pending_ = helpers;
      ++generation_;
    }
    wake_.notify_all();
    // The helpers use the job until they are done, even if the caller's
    // share ends in an exception.
    try {
      job(0);
    } catch (...) {
      wait_for_helpers();
      throw;
    }
    wait_for_helpers();
    return true;
  }

 private:
  // Up to `wanted` helpers; fewer if the system will not start more.
  int grow(int wanted) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (static_cast<int>(threads_.size()) < wanted) {
      const int index = static_cast<int>(threads_.size()) + 1;
      try {
        threads_.emplace_back([this, index, seen = generation_] { serve(index, seen); });
      } catch (const std::system_error &) {
        break;  // the job's queue gives the missing helpers' tasks to the rest
      }
    }
    return std::min(wanted, static_cast<int>(threads_.size()));
  }

  void wait_for_helpers() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
  }

  void serve(int index, uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (index > helpers_) continue;
      const std::function<void(int)> &job = *job_;
      lock.unlock();
      job(index);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex job_mutex_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)> *job_ = nullptr;
  int helpers_ = 0;
  int pending_ = 0;
  uint64_t generation_ = 0;
  bool stopping_ = false;
};

WorkerPool &worker_pool() {
  static WorkerPool pool;
  return pool;
}

// As the pool runs a job, on threads started for this one job; a thread
// that cannot be started leaves its tasks to the others.
void run_on_own_threads(int workers, const std::function<void(int worker)> &job) {
  std::vector<std::thread> helpers;
  for (int index = 1; index < workers; ++index) {
    try {
      helpers.emplace_back(job, index);
    } catch (const std::system_error &) {
      break;
    }
  }
  try {
    job(0);
  } catch (...) {
    for (std::thread &t : helpers) t.join();
    throw;
  }
  for (std::thread &t : helpers) t.join();
}

}  // namespace

void run_workers(int workers, const std::function<void(int worker)> &worker) {
  if (workers <= 1) {
    worker(0);
    return;
  }
  // The helper threads work for the caller's operation: its count and check.
  const CoreWork work = current_core_work();
  const std::function<void(int)> job = [&](int index) {
    const ScopedCoreWorkOnThread on_this_thread(work);
    worker(index);
  };
  if (!worker_pool().try_run(workers, job)) run_on_own_threads(workers, job);
}

void parallel_tasks(int tasks, const std::function<void(int task)> &body) {
  TaskQueue queue(tasks);
  run_workers(worker_count_for(tasks), [&](int) {
    for (int task; (task = queue.take()) >= 0;) body(task);
  });
}

void parallel_rows(int rows, int width, const std::function<void(int first, int end)> &body) {
  // Enough pixels per task to pay for handing it out.
  constexpr long TASK_PIXELS = 1 << 16;
  const int rows_per_task =
      static_cast<int>(std::max(1L, std::min<long>(rows, TASK_PIXELS / std::max(1, width))));
  const int tasks = (rows + rows_per_task - 1) / rows_per_task;
  parallel_tasks(tasks, [&](int task) { body(task * rows_per_task, std::min(rows, (task + 1) * rows_per_task)); });
}
