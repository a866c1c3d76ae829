// SPDX-License-Identifier: GPL-3.0-or-later
// The preview as a dialog runs it, on a 4000 x 3000 RGB layer with 4
// threads: from a sigma change (PreviewController::refresh) through the
// dialog's edit pause, the computation and the settled call on the main
// loop, to the drawn preview fitted to the whole layer (each of its pixels
// the mean of the layer pixels under it). Only the toolkit is left out: the
// main loop is this thread and the drawing stops at the preview's bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "bench_layer.h"
#include "hosts/common/preview/preview_controller.h"
#include "hosts/common/preview/zoomed_view.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int THREADS = 4;
// About the zoom preview's size in an enlarged dialog; the drawing's cost
// hardly depends on it (every layer pixel is read once).
constexpr int FITTED_WIDTH = 512;

class BenchPane : public PreviewPaneSide {
 public:
  float sigma = 16;
  PreviewController *controller = nullptr;
  bool busy = false;
  int drawn = 0;

  PreviewKey current_key() override {
    PreviewKey key;
    key.settings = default_operation_settings();
    key.settings.method = METHOD_GAUSS;
    key.settings.hp_xsigma = key.settings.hp_ysigma = sigma;
    return key;
  }
  PreviewTemplate read_template() override { return PreviewTemplate{}; }
  bool preview_on() override { return true; }
  void show_busy(bool now) override { busy = now; }

  void redraw() override {
    ZoomedView view;
    view.width = FITTED_WIDTH;
    view.height = FITTED_WIDTH * BENCH_HEIGHT / BENCH_WIDTH;
    view.scale_x = static_cast<double>(BENCH_WIDTH) / view.width;
    view.scale_y = static_cast<double>(BENCH_HEIGHT) / view.height;
    controller->read_shown([&](const LayerImage &pixels) {
      benchmark::DoNotOptimize(zoomed_view(pixels, view).bytes.get());
    });
    ++drawn;
  }

  void queue_settled() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++queued_;
    queued_cv_.notify_all();
  }
  void drop_queued_settled() override {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = 0;
  }

  // The main loop: runs the settled calls until the preview is drawn with
  // the result of the latest request.
  void run_until_settled() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        queued_cv_.wait(lock, [&] { return queued_ > 0; });
        --queued_;
      }
      controller->settled();
      if (!busy) return;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable queued_cv_;
  int queued_ = 0;
};

LayerImage rgb_layer() {
  const std::vector<uint8_t> bytes = bench_layer(BENCH_WIDTH, BENCH_HEIGHT, 3);
  LayerImage image = make_layer_image(BENCH_WIDTH, BENCH_HEIGHT, 3);
  for (size_t i = 0; i < image.sample_count(); ++i) image.bytes[i] = bytes[i];
  return image;
}

// Arguments: sigma, the edit pause in ms (the dialogs' EDIT_PAUSE, or 0 for
// the computing and drawing alone). Each iteration moves the sigma by half
// a pixel, as a spin button does, so that no result comes from the cache.
void BM_preview_dialog_sigma_change(benchmark::State &state) {
  BenchPane pane;
  PreviewController controller(pane, rgb_layer(), std::vector<float>(), THREADS,
                               std::chrono::milliseconds(state.range(1)));
  pane.controller = &controller;
  const float sigma = static_cast<float>(state.range(0));
  int step = 0;
  for (auto _ : state) {
    pane.sigma = sigma + (++step % 2) * 0.5f;
    const auto start = Clock::now();
    controller.refresh();
    pane.run_until_settled();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["drawn"] = pane.drawn;
}

BENCHMARK(BM_preview_dialog_sigma_change)
    ->ArgNames({"sigma", "pause_ms"})
    ->ArgsProduct({{16, 64, 500}, {0, EDIT_PAUSE.count()}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
