// SPDX-License-Identifier: GPL-3.0-or-later
// An operation's thread count and cancellation check travel with it, to
// every thread that works for it, and to no other operation's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "core/operations/memory_layer_host.h"
#include "core/planes/core_threads.h"
#include "run/run_operation.h"

namespace {

// Records which threads ask whether the result is still wanted.
class AskedHost : public MemoryLayerHost {
 public:
  bool still_wanted() override {
    std::lock_guard<std::mutex> lock(mutex_);
    askers_.insert(std::this_thread::get_id());
    return true;
  }
  size_t askers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return askers_.size();
  }

 private:
  std::mutex mutex_;
  std::set<std::thread::id> askers_;
};

LayerImage ramp(int width, int height) {
  LayerImage image = make_layer_image(width, height, 3);
  for (size_t i = 0; i < image.sample_count(); ++i) image.bytes[i] = static_cast<uint8_t>(i * 37 % 251);
  return image;
}

// On one thread, the template's blur runs beside the reading of the layer,
// on a thread of its own; that thread must ask the operation's check too,
// or a preview that is given up would go on blurring the template.
TEST(OperationWork, TheTemplatesBlurAsksTheOperationsCheck) {
  AskedHost host;
  host.threads = 1;
  host.layer = ramp(64, 48);
  host.template_image = ramp(64, 48);
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_COLOR;
  settings.color_blur = true;
  ASSERT_TRUE(run_operation(host, settings).ok);
  EXPECT_EQ(host.askers(), 2u) << "the calling thread and the template's";
}

// Two operations at once: each one's helper threads see its own count, and
// neither waits for the other's job to end before its own can run.
TEST(OperationWork, TwoOperationsAtOnceKeepTheirOwnThreadsAndRunTogether) {
  std::atomic<bool> second_done{false};
  std::atomic<int> first_seen{0}, second_seen{0};
  bool first_saw_second_finish = false;
  std::thread first([&] {
    set_core_thread_count(3);
    std::atomic<bool> waited{false};
    run_workers(3, [&](int worker) {
      first_seen = core_thread_count();
      if (worker != 1 || waited.exchange(true)) return;
      // Holds this job open until the other one has run, or gives up.
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!second_done && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      first_saw_second_finish = second_done;
    });
  });
  std::thread second([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the first job is running by now
    set_core_thread_count(5);
    run_workers(5, [&](int worker) {
      if (worker == 4) second_seen = core_thread_count();
    });
    second_done = true;
  });
  first.join();
  second.join();
  EXPECT_TRUE(first_saw_second_finish);
  EXPECT_EQ(first_seen.load(), 3);
  EXPECT_EQ(second_seen.load(), 5);
}

}  // namespace
