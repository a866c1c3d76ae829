// SPDX-License-Identifier: GPL-3.0-or-later
// What the correction, the strength and the tile cost beside today's call:
// the whole high-pass of the benchmarks' 4000 x 3000 RGB layer on the fast
// path, each setting changed on its own from the defaults.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_path.h"
#include "core/settings/operation_settings.h"
#include "highpass_iterations.h"

namespace {

enum Change { DEFAULTS = 0, DIVIDE = 1, HALF_STRENGTH = 2, TILE = 3 };

// Arguments: method (1 Gauss, 2 Polynome), change, threads.
void BM_highpass_setting(benchmark::State &state) {
  OperationSettings settings = default_operation_settings();
  settings.method = static_cast<int32_t>(state.range(0));
  switch (state.range(1)) {
    case DIVIDE: settings.correction = CORRECTION_DIVIDE; break;
    case HALF_STRENGTH: settings.strength = 50.0; break;
    case TILE: settings.tile = true; break;
    default: break;
  }
  ScopedBenchPath path(state, BENCH_FAST, state.range(2));

  highpass_iterations(state, settings, nullptr);
}

void setting_cases(benchmark::internal::Benchmark *b) {
  b->ArgNames({"method", "change", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int threads : {1, 6}) {
    for (int change : {DEFAULTS, DIVIDE, HALF_STRENGTH, TILE}) b->Args({METHOD_GAUSS, change, threads});
    for (int change : {DEFAULTS, TILE}) b->Args({METHOD_POLYNOME, change, threads});
  }
}

}  // namespace

BENCHMARK(BM_highpass_setting)->Apply(setting_cases)->MinTime(0.5);
