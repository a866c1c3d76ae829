// SPDX-License-Identifier: GPL-3.0-or-later
// The work splits that the fast paths rely on: every row range and every
// task handed out exactly once, whatever the thread count.
#include "core/planes/core_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/planes/channel_conversion.h"

namespace {

// Each test may set the thread count; it is put back when the test ends.
class CoreThreads : public ::testing::Test {
 protected:
  const ScopedCoreThreadCount threads_{configured_core_thread_count()};
};

TEST_F(CoreThreads, ParallelRowsCoversEveryRowOnce) {
  struct Shape {
    int rows, width;
  };
  // From one row to far more rows than one task holds; widths that make a
  // task one row, a few rows, or every row.
  const Shape shapes[] = {{1, 1}, {1, 200000}, {7, 70000}, {300, 600}, {1000, 1}, {4097, 31}};
  for (int threads : {1, 2, 3, 7})
    for (const Shape &s : shapes) {
      set_core_thread_count(threads);
      std::vector<std::atomic<int>> seen(static_cast<size_t>(s.rows));
      parallel_rows(s.rows, s.width, [&](int first, int end) {
        ASSERT_LE(0, first);
        ASSERT_LT(first, end);
        ASSERT_LE(end, s.rows);
        for (int y = first; y < end; ++y) seen[y].fetch_add(1);
      });
      for (int y = 0; y < s.rows; ++y)
        ASSERT_EQ(1, seen[y].load())
            << "row " << y << " of " << s.rows << " x " << s.width << ", " << threads << " threads";
    }
}

TEST_F(CoreThreads, TaskQueueHandsOutEveryTaskOnce) {
  set_core_thread_count(7);
  constexpr int TASKS = 1000;
  std::vector<std::atomic<int>> seen(TASKS);
  TaskQueue queue(TASKS);
  const int workers = worker_count_for(TASKS);
  EXPECT_EQ(7, workers);
  run_workers(workers, [&](int) {
    for (int task; (task = queue.take()) >= 0;) seen[task].fetch_add(1);
  });
  for (int t = 0; t < TASKS; ++t) ASSERT_EQ(1, seen[t].load()) << "task " << t;
  EXPECT_EQ(1, worker_count_for(1));
}

TEST_F(CoreThreads, SplitConversionsTouchEveryPixelOfTheirChannel) {
  // Several row ranges per call, pixel step 4, channel 2 only.
  constexpr int WIDTH = 700, HEIGHT = 400, STEP = 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * STEP);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  const std::vector<uint8_t> original = pixels;
  std::vector<float> plane(static_cast<size_t>(WIDTH) * HEIGHT, -1.0f);
  set_core_thread_count(3);
  read_channel(HEIGHT, plane.data(), WIDTH, pixels.data(), static_cast<size_t>(WIDTH) * STEP, STEP,
               2);
  for (size_t p = 0; p < plane.size(); ++p)
    ASSERT_EQ(static_cast<float>(original[p * STEP + 2] / 255.0), plane[p]) << "pixel " << p;
  for (float &v : plane) v = 1.0f - v;
  write_channel(HEIGHT, pixels.data(), 2, WIDTH, static_cast<size_t>(WIDTH) * STEP, STEP,
                plane.data());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t expected =
        i % STEP == 2 ? static_cast<uint8_t>(plane[i / STEP] * 255.9999) : original[i];
    ASSERT_EQ(expected, pixels[i]) << "byte " << i;
  }
}

}  // namespace
