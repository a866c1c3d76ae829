// SPDX-License-Identifier: GPL-3.0-or-later
#include "highpass_iterations.h"

#include <cstdint>
#include <vector>

#include "bench_layer.h"
#include "core/highpass/highpass_pixels.h"

// Times highpass_pixels on a layer built once, on the first call, and kept for later ones; the
// copy into pixels is renewed with the timer paused, so that no iteration filters the output of
// the one before.
void highpass_iterations(benchmark::State &state, const OperationSettings &settings, const float *weights) {
  static const std::vector<uint8_t> layer = bench_layer(BENCH_WIDTH, BENCH_HEIGHT, 3);
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    pixels = layer;
    SamplingGenerator generator;
    state.ResumeTiming();
    const CoreStatus status =
        highpass_pixels(pixels.data(), BENCH_WIDTH, BENCH_HEIGHT, 3, 3, weights, settings, &generator, ProgressFn{});
    if (!status.ok) state.SkipWithError(status.message.c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
}
