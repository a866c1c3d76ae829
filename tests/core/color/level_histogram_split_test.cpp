// SPDX-License-Identifier: GPL-3.0-or-later
// Unweighted histograms are counted over row ranges on several threads;
// the counts must be those of one pass over the pixels.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/color/level_histogram.h"
#include "core/planes/core_threads.h"

namespace {

TEST(LevelHistogramSplit, CountsEveryPixelOnceOnAnyNumberOfThreads) {
  // Large enough for several row ranges; the levels visit the bins unevenly.
  constexpr int WIDTH = 700, HEIGHT = 400;
  std::vector<float> levels(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<double> expected(LEVEL_BINS, 0.0);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int bin = static_cast<int>((i * 7919) % LEVEL_BINS);
    levels[i] = (bin + 0.5f) / LEVEL_BINS;
    expected[level_bin(levels[i])] += 1.0;
  }
  const double pixels = static_cast<double>(levels.size());
  for (int threads : {1, 2, 7}) {
    const ScopedCoreThreadCount thread_count(threads);
    std::vector<double> histogram(LEVEL_BINS, -1.0);
    EXPECT_EQ(pixels, level_histogram(HEIGHT, histogram.data(), levels.data(), WIDTH, nullptr));
    for (int k = 0; k < LEVEL_BINS; ++k)
      ASSERT_EQ(expected[k] / pixels, histogram[k]) << "bin " << k << ", " << threads << " threads";
  }
}

}  // namespace
