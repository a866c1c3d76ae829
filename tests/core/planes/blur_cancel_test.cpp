// SPDX-License-Identifier: GPL-3.0-or-later
// A blur that is no longer wanted stops between row blocks and leaves planes
// in which no pixel counts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/planes/blur_plane.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"

namespace {

struct StopCase {
  const char *name;
  bool any_rows_handed_on;  // false: stopped from the start
};

TEST(BlurCancel, AStoppedBlurHandsOnNoMoreRowsAndLeavesZeros) {
  constexpr int WIDTH = 300, HEIGHT = 1200;  // several row blocks of the vertical pass
  const StopCase cases[] = {{"before the first block", false}, {"after the first block", true}};
  const ScopedCoreThreadCount threads(2);
  for (const StopCase &c : cases) {
    SCOPED_TRACE(c.name);
    const size_t count = static_cast<size_t>(WIDTH) * HEIGHT;
    std::vector<float> src(count, 0.5f), dest(count, 7.0f), dest_weights(count, 7.0f), sv(count), sw(count);
    std::atomic<bool> stop{!c.any_rows_handed_on};
    std::atomic<int> checks_after_stop{0};
    int rows_handed_on = 0, hand_ons = 0;
    {
      const ScopedStillWanted wanted([&] {
        if (!stop.load()) return true;
        ++checks_after_stop;
        return false;
      });
      blur_plane({WIDTH, HEIGHT, BlurSource(src.data(), nullptr), BlurScratch(sv.data(), sw.data()),
                  BlurResult(dest.data(), dest_weights.data())},
                 {4.0f, 4.0f}, {0.0f, 1.0f, ProgressFn()}, [&](int first, int end) {
                   rows_handed_on += end - first;
                   ++hand_ons;
                   stop = true;  // the first hand-on is the last
                 });
    }
    EXPECT_EQ(rows_handed_on > 0, c.any_rows_handed_on);
    // One hand-on may cover every row when the other worker finished them
    // all before the first was handed on; none may follow the stop.
    EXPECT_EQ(hand_ons, c.any_rows_handed_on ? 1 : 0);
    // Each worker asks once more before it stops and before it hands on;
    // the passes and the end ask once each.
    EXPECT_LE(checks_after_stop.load(), 2 * core_thread_count() + 3);
    EXPECT_EQ(dest, std::vector<float>(count, 0.0f));
    EXPECT_EQ(dest_weights, std::vector<float>(count, 0.0f));
  }
}

TEST(BlurCancel, ACheckHoldsForItsScopeOnly) {
  EXPECT_TRUE(core_work_wanted());
  {
    const ScopedStillWanted never([] { return false; });
    EXPECT_FALSE(core_work_wanted());
  }
  EXPECT_TRUE(core_work_wanted()) << "the check outlived its scope";
}

// The dialog's preview computes on its worker while a call may compute on
// the main thread: each operation, and the core's threads working for it,
// must see its own check, also after the other's has ended.
TEST(BlurCancel, OperationsOnTwoThreadsEachSeeTheirOwnCheck) {
  const ScopedCoreThreadCount threads(4);
  std::atomic<int> wrong{0};
  const auto operation = [&](bool wanted) {
    const ScopedStillWanted check([wanted] { return wanted; });
    for (int round = 0; round < 200; ++round)
      parallel_tasks(8, [&](int) {
        if (core_work_wanted() != wanted) ++wrong;
      });
  };
  std::thread stopped(operation, false);
  operation(true);
  stopped.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_TRUE(core_work_wanted());
}

}  // namespace
