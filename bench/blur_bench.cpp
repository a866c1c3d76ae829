// SPDX-License-Identifier: GPL-3.0-or-later
// One channel of a 4000 x 3000 layer through the blur: the fast path on one
// thread and on all of them, beside the scalar reference; each pass's
// direct sums against its certified FFT, with the share of the FFT's
// samples certified and recomputed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_layer.h"
#include "bench_path.h"
#include "core/planes/blur_fft_pass.h"
#include "core/planes/blur_pass_choice.h"
#include "core/planes/blur_plane.h"

namespace {

// Blurs one channel of the bench layer at `sigma`, with or without its
// mask, once per iteration.
void blur_iterations(benchmark::State &state, float sigma, bool weighted) {
  static const std::vector<float> src = bench_plane(BENCH_WIDTH, BENCH_HEIGHT);
  static const std::vector<float> mask = bench_mask(BENCH_WIDTH, BENCH_HEIGHT);
  std::vector<float> dest(src.size()), dest_weights(src.size()), scratch_values(src.size()),
      scratch_weights(src.size());
  const FftBlurCounts before = fft_blur_counts();
  for (auto _ : state) {
    blur_plane({BENCH_WIDTH, BENCH_HEIGHT, BlurSource(src.data(), weighted ? mask.data() : nullptr),
                BlurScratch(scratch_values.data(), scratch_weights.data()),
                BlurResult(dest.data(), dest_weights.data())},
               {sigma, sigma}, {0.0f, 1.0f, ProgressFn{}});
    benchmark::DoNotOptimize(dest.data());
  }
  state.counters["Mpx/s"] = benchmark::Counter(
      static_cast<double>(src.size()) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  // Of the samples the FFT passes wrote: how many were certified (or zero
  // by counting), and how many the direct sum recomputed.
  const FftBlurCounts after = fft_blur_counts();
  const double certified = static_cast<double>(after.certified - before.certified) +
                           static_cast<double>(after.exact_zeros - before.exact_zeros);
  const double recomputed = static_cast<double>(after.recomputed - before.recomputed);
  state.counters["fft_certified"] = certified / state.iterations();
  state.counters["fft_recomputed"] = recomputed / state.iterations();
  state.counters["recomputed%"] = certified + recomputed > 0 ? 100.0 * recomputed / (certified + recomputed) : 0.0;
}

// Arguments: sigma, weighted (0/1), path, threads (0 = all).
void BM_blur(benchmark::State &state) {
  ScopedBenchPath path(state, state.range(2), state.range(3));
  blur_iterations(state, static_cast<float>(state.range(0)), state.range(1) != 0);
}

// One thread on each vector path the processor has, the sums' instruction
// set being all that differs: whether a wider path pays. Arguments: sigma,
// weighted (0/1), SimdPath.
void BM_blur_simd(benchmark::State &state) {
  const ScopedSimdPath simd(static_cast<SimdPath>(state.range(2)));
  if (!simd.taken()) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  const ScopedCoreThreadCount threads(1);
  blur_iterations(state, static_cast<float>(state.range(0)), state.range(1) != 0);
  state.SetLabel(simd_path_name(static_cast<SimdPath>(state.range(2))));
}

// Both passes by one method, to find where the FFT pays. Arguments: sigma,
// weighted (0/1), BlurPassMethod, threads (0 = all).
void BM_blur_method(benchmark::State &state) {
  ScopedBenchPath path(state, BENCH_FAST, state.range(3));
  const ScopedBlurPassMethod method(static_cast<BlurPassMethod>(state.range(2)));
  blur_iterations(state, static_cast<float>(state.range(0)), state.range(1) != 0);
}

void blur_cases(benchmark::internal::Benchmark *b, BenchPath path) {
  b->ArgNames({"sigma", "weighted", "fast", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (int sigma : {2, 8, 16, 32, 64, 128, 256, 500, 1000})
    for (int weighted : {0, 1}) {
      // The reference's direct sums take minutes beyond.
      if (path == BENCH_REFERENCE && sigma > 128) continue;
      if (path == BENCH_FAST) {
        b->Args({sigma, weighted, BENCH_FAST, 0});
        b->Args({sigma, weighted, BENCH_FAST, 4});  // a four-core laptop
        b->Args({sigma, weighted, BENCH_FAST, 1});
      } else {
        b->Args({sigma, weighted, BENCH_REFERENCE, 1});
      }
    }
}

}  // namespace

BENCHMARK(BM_blur)
    ->Apply([](benchmark::internal::Benchmark *b) { blur_cases(b, BENCH_FAST); })
    ->MinTime(0.3);
BENCHMARK(BM_blur_simd)
    ->ArgNames({"sigma", "weighted", "simd"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgsProduct({{16, 64}, {0, 1},
                   {static_cast<int>(SimdPath::avx2), static_cast<int>(SimdPath::avx2_fma),
                    static_cast<int>(SimdPath::avx512)}})
    ->MinTime(0.5);
BENCHMARK(BM_blur_method)
    ->ArgNames({"sigma", "weighted", "method", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgsProduct({{2, 8, 16, 32, 64, 128}, {0, 1},
                   {static_cast<int>(BlurPassMethod::direct), static_cast<int>(BlurPassMethod::fft)}, {1, 4, 0}})
    ->MinTime(0.2);
// The reference takes seconds per call at the larger sigmas: one call each.
BENCHMARK(BM_blur)
    ->Apply([](benchmark::internal::Benchmark *b) { blur_cases(b, BENCH_REFERENCE); })
    ->Iterations(1);
