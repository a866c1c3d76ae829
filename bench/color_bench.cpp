// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment of a 4000 x 3000 RGB layer to a template of the
// same size, held in memory, without and with the colour blur (sigma 2).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_layer.h"
#include "bench_path.h"
#include "core/color/color_pixels.h"
#include "core/settings/operation_settings.h"

namespace {

// Arguments: blur (0/1), path, threads (0 = all).
void BM_color(benchmark::State &state) {
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_COLOR;
  settings.color_blur = static_cast<int32_t>(state.range(0));
  // Must outlive the loop: its destructor restores the automatic path and thread count.
  ScopedBenchPath path(state, state.range(1), state.range(2));

  // Both images are built before the loop, outside the timing, and kept for the later cases.
  static const std::vector<uint8_t> layer = bench_layer(BENCH_WIDTH, BENCH_HEIGHT, 3);
  static const std::vector<uint8_t> template_pixels = [] {
    std::vector<uint8_t> t = bench_layer(BENCH_WIDTH, BENCH_HEIGHT, 3);
    // Inverts the layer at half contrast, so the template differs from it in level and spread: 0
    // becomes 255, 200 becomes 155 and 255 becomes 128.
    for (uint8_t &b : t) b = static_cast<uint8_t>(255 - b / 2);
    return t;
  }();
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    // The match writes into its input, so without this untimed copy each iteration after the first
    // would start from adjusted pixels.
    pixels = layer;
    state.ResumeTiming();
    const CoreStatus status = match_pixels_to_template(
        pixels.data(), BENCH_WIDTH, BENCH_HEIGHT, nullptr, template_pixels.data(), BENCH_WIDTH,
        BENCH_HEIGHT, nullptr, 3, settings, ProgressFn{});
    if (!status.ok) state.SkipWithError(status.message.c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
}

void color_cases(benchmark::internal::Benchmark *b) {
  b->ArgNames({"blur", "fast", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int blur : {0, 1}) {
    b->Args({blur, BENCH_FAST, 0});
    b->Args({blur, BENCH_FAST, 1});
    // Only one thread is listed, since ScopedBenchPath pins the reference to one whatever is
    // passed.
    b->Args({blur, BENCH_REFERENCE, 1});
  }
}

}  // namespace

BENCHMARK(BM_color)->Apply(color_cases)->MinTime(0.3);
