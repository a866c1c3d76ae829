/*
 * Splits work over short-lived threads. parallel_rows cuts a plane into row blocks, and the
 * workers, the calling thread among them, take block numbers from a shared queue until it is
 * empty. The call returns after all threads have joined, so the body may refer to the caller's
 * locals.
 */
#include "planes/core_threads.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> configured_threads{0};

int hardware_threads() {
  // hardware_concurrency() may return 0 when the count is unknown.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

void set_core_thread_count(int count) {
  configured_threads.store(count, std::memory_order_relaxed);
}

int core_thread_count() {
  const int count = configured_threads.load(std::memory_order_relaxed);
  return count >= 1 ? count : hardware_threads();
}

int worker_count_for(int task_count) {
  return std::max(1, std::min(core_thread_count(), task_count));
}

void run_workers(int workers, const std::function<void(int worker)> &worker) {
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(std::max(0, workers - 1)));
  for (int i = 1; i < workers; ++i) {
    try {
      threads.emplace_back(worker, i);
    } catch (const std::system_error &) {
      break;  // fewer threads; the queue gives their tasks to the rest
    }
  }
  // The calling thread is worker 0, so work goes on even if no thread could be started.
  worker(0);
  for (std::thread &t : threads) t.join();
}

void parallel_rows(int rows, int width, const std::function<void(int first, int end)> &body) {
  // Enough pixels per task to pay for handing it out.
  constexpr long TASK_PIXELS = 1 << 16;
  // At width 1000 a task gets 65536 / 1000 = 65 rows, so 200 rows make 4 tasks, the last with 5
  // rows. The outer max keeps at least one row per task for very wide planes and avoids dividing
  // by 0 when there are no rows.
  const int rows_per_task =
      static_cast<int>(std::max(1L, std::min<long>(rows, TASK_PIXELS / std::max(1, width))));
  const int tasks = (rows + rows_per_task - 1) / rows_per_task;
  TaskQueue queue(tasks);
  run_workers(worker_count_for(tasks), [&](int) {
    for (int task; (task = queue.take()) >= 0;)
      body(task * rows_per_task, std::min(rows, (task + 1) * rows_per_task));
  });
}
