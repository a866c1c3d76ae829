// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's preview on a 4000 x 3000 RGB layer with 4 threads: the time
// from a settings change to a settled preview for each method, the same for
// a change that leaves the blur as it was (taken from the kept planes), and
// the time a running computation takes to stop once a newer request comes,
// and the drawing of the zoom preview's view of a result. The
// dialog's pause (150 ms) comes on top of the first figure; it is left out
// here (pause 0) so that the computing alone is measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_layer.h"
#include "hosts/common/preview/preview_computation.h"
#include "hosts/common/preview/zoomed_view.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int THREADS = 4;
constexpr int32_t TEMPLATE = 1;

LayerImage bench_image(uint32_t shift) {
  static const std::vector<uint8_t> bytes = bench_layer(BENCH_WIDTH, BENCH_HEIGHT, 3);
  LayerImage image = make_layer_image(BENCH_WIDTH, BENCH_HEIGHT, 3);
  for (size_t i = 0; i < image.sample_count(); ++i) image.bytes[i] = static_cast<uint8_t>(bytes[i] + shift);
  return image;
}

PreviewKey key_of(int32_t method, float sigma) {
  PreviewKey key;
  key.settings = default_operation_settings();
  key.settings.method = method;
  key.settings.hp_xsigma = key.settings.hp_ysigma = sigma;
  key.settings.color_blur = true;
  key.settings.color_xsigma = key.settings.color_ysigma = sigma;
  key.template_layer = TEMPLATE;
  return key;
}

class Settled {
 public:
  void operator()() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  void wait_for(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return count_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

struct BenchPreview {
  explicit BenchPreview(ProgressFn progress = ProgressFn())
      : computation(bench_image(0), std::vector<float>(), THREADS, std::chrono::milliseconds(0),
                    [this] { settled(); }, std::move(progress)) {
    computation.set_template(TEMPLATE, -1, CoreStatus{}, bench_image(40), std::vector<float>());
  }
  Settled settled;
  PreviewComputation computation;
};

// Arguments: method, sigma. Each iteration changes the sigma by a little, as
// a user does, so that no result is taken from the cache.
void BM_preview_settles(benchmark::State &state) {
  const int32_t method = static_cast<int32_t>(state.range(0));
  const float sigma = static_cast<float>(state.range(1));
  BenchPreview preview;
  int settled = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    preview.computation.request(key_of(method, sigma + (settled % 2) * 0.5f));
    preview.settled.wait_for(++settled);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// Arguments: method, sigma. After a settled preview each iteration changes
// what comes after the blur: the Polynome's degrees between 2 and 3, or
// Gauss's correction and strength; the blur is taken from the kept planes.
void BM_preview_settles_on_kept_blur(benchmark::State &state) {
  const int32_t method = static_cast<int32_t>(state.range(0));
  const float sigma = static_cast<float>(state.range(1));
  BenchPreview preview;
  const auto key_for = [&](int step) {
    PreviewKey key = key_of(method, sigma);
    const bool odd = step % 2 != 0;
    if (method == METHOD_POLYNOME) {
      key.settings.degree_x = key.settings.degree_y = odd ? 2 : 3;
    } else {
      key.settings.correction = odd ? CORRECTION_DIVIDE : CORRECTION_SUBTRACT;
      key.settings.strength = odd ? 70.0 : 100.0;
    }
    return key;
  };
  int settled = 0;
  preview.computation.request(key_for(settled));
  preview.settled.wait_for(++settled);
  for (auto _ : state) {
    const auto start = Clock::now();
    preview.computation.request(key_for(settled));
    preview.settled.wait_for(++settled);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// Arguments: method, sigma, how far into the run (in ms) the newer request
// comes. Measures from that request until the stopped computation has
// returned and its worker has ended.
void BM_preview_cancels(benchmark::State &state) {
  const int32_t method = static_cast<int32_t>(state.range(0));
  const float sigma = static_cast<float>(state.range(1));
  const auto into_run = std::chrono::milliseconds(state.range(2));
  for (auto _ : state) {
    state.PauseTiming();
    std::mutex mutex;
    std::condition_variable started_cv;
    bool started = false;
    auto preview = std::make_unique<BenchPreview>([&](double) {
      std::lock_guard<std::mutex> lock(mutex);
      started = true;
      started_cv.notify_all();
    });
    preview->computation.request(key_of(method, sigma));
    {
      // The first progress report comes after the first blur pass.
      std::unique_lock<std::mutex> lock(mutex);
      started_cv.wait(lock, [&] { return started; });
    }
    std::this_thread::sleep_for(into_run);
    state.ResumeTiming();
    const auto start = Clock::now();
    LayerImage none;
    preview->computation.take_result(key_of(METHOD_GAUSS, 1.0f), &none);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    preview.reset();
    state.ResumeTiming();
  }
}

// Arguments: the preview's width; its height keeps the layer's shape. The
// view fitted to the whole layer, each preview pixel the mean of those under
// it: what each drawing of a fitted preview adds to its settling.
void BM_preview_fitted_view(benchmark::State &state) {
  const LayerImage result = bench_image(0);
  ZoomedView view;
  view.width = static_cast<int>(state.range(0));
  view.height = view.width * BENCH_HEIGHT / BENCH_WIDTH;
  view.scale_x = static_cast<double>(BENCH_WIDTH) / view.width;
  view.scale_y = static_cast<double>(BENCH_HEIGHT) / view.height;
  for (auto _ : state) benchmark::DoNotOptimize(zoomed_view(result, view).bytes.get());
}

BENCHMARK(BM_preview_fitted_view)->ArgNames({"width"})->Arg(200)->Arg(512)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_preview_settles)
    ->ArgNames({"method", "sigma"})
    ->Args({METHOD_GAUSS, 16})
    ->Args({METHOD_GAUSS, 64})
    ->Args({METHOD_GAUSS, 500})
    ->Args({METHOD_POLYNOME, 64})
    ->Args({METHOD_COLOR, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_preview_settles_on_kept_blur)
    ->ArgNames({"method", "sigma"})
    ->Args({METHOD_POLYNOME, 64})
    ->Args({METHOD_GAUSS, 64})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_preview_cancels)
    ->ArgNames({"method", "sigma", "after_ms"})
    ->Args({METHOD_GAUSS, 64, 0})
    ->Args({METHOD_GAUSS, 64, 100})
    ->Args({METHOD_POLYNOME, 64, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
