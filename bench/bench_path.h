// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' paths: the scalar reference on one thread, or the fast
// loops on one thread or on all.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/planes/core_threads.h"
#include "core/planes/simd_path.h"

enum BenchPath { BENCH_REFERENCE = 0, BENCH_FAST = 1 };

// Applies the path and thread count (0 = all) for one benchmark and puts
// them in its counters; undone by the destructor.
class ScopedBenchPath {
 public:
  ScopedBenchPath(benchmark::State &state, int64_t path, int64_t threads) : state_(state) {
    force_simd_path(path == BENCH_REFERENCE ? SimdPath::scalar : SimdPath::automatic);
    set_core_thread_count(path == BENCH_REFERENCE ? 1 : static_cast<int>(threads));
  }
  ~ScopedBenchPath() {
    state_.counters["threads"] = core_thread_count();
    force_simd_path(SimdPath::automatic);
    set_core_thread_count(0);
  }

 private:
  benchmark::State &state_;
};
