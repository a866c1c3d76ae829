// SPDX-License-Identifier: GPL-3.0-or-later
// The whole high-pass of a 4000 x 3000 RGB layer held in memory (three
// channels, default settings: sigma 64, Polynome degrees 3 and 10000
// samples), fast beside the reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_layer.h"
#include "bench_path.h"
#include "core/highpass/periodic_fit.h"
#include "core/highpass/polynome_fit.h"
#include "core/highpass/polynome_sampling.h"
#include "core/highpass/sampling_generator.h"
#include "core/planes/blur_plane.h"
#include "core/planes/core_threads.h"
#include "core/settings/operation_settings.h"
#include "highpass_iterations.h"

namespace {

// Arguments: method (1 Gauss, 2 Polynome), weighted (0/1), path, threads.
void BM_highpass(benchmark::State &state) {
  OperationSettings settings = default_operation_settings();
  settings.method = static_cast<int32_t>(state.range(0));
  const bool weighted = state.range(1) != 0;
  ScopedBenchPath path(state, state.range(2), state.range(3));

  static const std::vector<float> mask = bench_mask(BENCH_WIDTH, BENCH_HEIGHT);
  highpass_iterations(state, settings, weighted ? mask.data() : nullptr);
}

void highpass_cases(benchmark::internal::Benchmark *b, BenchPath path) {
  b->ArgNames({"method", "weighted", "fast", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (int method : {METHOD_GAUSS, METHOD_POLYNOME}) {
    if (path == BENCH_FAST) {
      for (int weighted : {0, 1}) {
        b->Args({method, weighted, BENCH_FAST, 0});
        b->Args({method, weighted, BENCH_FAST, 1});
      }
    } else {
      // Half a minute each; the weighted reference blur is in BM_blur.
      b->Args({method, 0, BENCH_REFERENCE, 1});
    }
  }
}

}  // namespace

BENCHMARK(BM_highpass)
    ->Apply([](benchmark::internal::Benchmark *b) { highpass_cases(b, BENCH_FAST); })
    ->MinTime(0.5);
BENCHMARK(BM_highpass)
    ->Apply([](benchmark::internal::Benchmark *b) { highpass_cases(b, BENCH_REFERENCE); })
    ->Iterations(1);

namespace {

// 100000 samples of one channel's sigma 64 blur, in normalised or tile coordinates.
std::vector<PolynomeSample> sample_pool(bool tile) {
  const std::vector<float> src = bench_plane(BENCH_WIDTH, BENCH_HEIGHT);
  std::vector<float> blurred(src.size()), weights(src.size()), scratch_values(src.size()),
      scratch_weights(src.size());
  blur_plane({BENCH_WIDTH, BENCH_HEIGHT, BlurSource(src.data(), nullptr),
              BlurScratch(scratch_values.data(), scratch_weights.data()), BlurResult(blurred.data(), weights.data())},
             {64.0f, 64.0f, tile}, {0.0f, 1.0f, ProgressFn{}});
  std::vector<PolynomeSample> samples(100000);
  SamplingGenerator generator;
  draw_polynome_samples(blurred.data(), weights.data(), BENCH_WIDTH, BENCH_HEIGHT, &generator,
                        samples.data(), static_cast<uint32_t>(samples.size()), tile);
  return samples;
}

// One channel's Polynome fit (default degrees) on samples of its sigma 64
// blur, to set beside that blur's time in BM_blur; 0 threads is all of them.
void BM_polynome_fit(benchmark::State &state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  static const std::vector<PolynomeSample> pool = sample_pool(false);
  const ScopedCoreThreadCount threads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    PolynomeFit fit;
    const CoreStatus status = fit_polynome(pool.data(), n, 0.5, 3, 3, &fit);
    if (!status.ok) state.SkipWithError(status.message.c_str());
    benchmark::DoNotOptimize(fit.p);
  }
}

}  // namespace

BENCHMARK(BM_polynome_fit)
    ->ArgNames({"samples", "threads"})
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

// The periodic fit of a tile on the same samples and degrees, beside BM_polynome_fit.
void BM_periodic_fit(benchmark::State &state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  static const std::vector<PolynomeSample> pool = sample_pool(true);
  for (auto _ : state) {
    PeriodicSurface surface;
    const CoreStatus status = fit_periodic_surface(pool.data(), n, 3, 3, &surface);
    if (!status.ok) state.SkipWithError(status.message.c_str());
    benchmark::DoNotOptimize(surface.coefficient);
  }
}

}  // namespace

BENCHMARK(BM_periodic_fit)
    ->ArgName("samples")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
