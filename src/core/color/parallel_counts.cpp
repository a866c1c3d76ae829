// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/parallel_counts.h"

#include <atomic>
#include <memory>

#include "core/planes/core_threads.h"

// Counts rows in parallel: each stretch fills its own zeroed vector, which is then added into
// shared atomic totals that are copied out at the end.
std::vector<uint64_t> count_in_parallel(int rows, int width, size_t size,
                                        const std::function<void(int first, int end, uint64_t *counts)> &count_rows) {
  std::unique_ptr<std::atomic<uint64_t>[]> totals(new std::atomic<uint64_t>[size]);
  for (size_t i = 0; i < size; ++i) totals[i].store(0, std::memory_order_relaxed);
  parallel_rows(rows, width, [&](int first, int end) {
    std::vector<uint64_t> local(size, 0);
    count_rows(first, end, local.data());
    // Integer sums do not depend on order, so relaxed additions are enough, and count_rows itself
    // needs no locking.
    for (size_t i = 0; i < size; ++i) totals[i].fetch_add(local[i], std::memory_order_relaxed);
  });
  std::vector<uint64_t> counts(size);
  for (size_t i = 0; i < size; ++i) counts[i] = totals[i].load();
  return counts;
}
