// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/level_histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Checks how a level is sorted into its bin, how a plane of levels is counted into a histogram,
// and how the bins add up to running sums. level_histogram returns the total weight, a pixel
// counting 1 where no weights are given, and leaves in each bin its share of that total. Tests
// therefore compare both the returned weight and the shares; bin_total adds up the shares, so a
// total of 1 shows that the bins a test does not name are empty.
double bin_total(const double *histogram) {
  double total = 0.0;
  for (int k = 0; k < LEVEL_BINS; ++k) total += histogram[k];
  return total;
}

TEST(LevelBin, EveryByteLevelFallsIntoItsOwnBin) {
  for (int b = 0; b < LEVEL_BINS; ++b) EXPECT_EQ(level_bin(static_cast<float>(b / 255.0)), b) << b;
}

TEST(LevelBin, LevelsOnBinEdges) {
  // 0.5 lies halfway between 127/255 and 128/255 and stays in the lower bin; 256 equal steps would
  // put it in bin 128.
  EXPECT_EQ(level_bin(0.5f), 127);
  EXPECT_EQ(level_bin(128.0f / 255.0f), 128);
  EXPECT_EQ(level_bin(1.0f), 255);
  EXPECT_EQ(level_bin(0.0f), 0);
}

TEST(LevelBin, LevelsOutsideTheBinsAreClampedIntoThem) {
  EXPECT_EQ(level_bin(1.001f), 255);
  EXPECT_EQ(level_bin(1e30f), 255);
  EXPECT_EQ(level_bin(-0.001f), 0);
  EXPECT_EQ(level_bin(-1e30f), 0);
  // Converting a NaN to an integer is undefined in C++, so the bin it takes has to be settled
  // beforehand.
  EXPECT_EQ(level_bin(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(level_bin(std::numeric_limits<float>::infinity()), 255);
}

TEST(LevelHistogram, OneLevelPerByteFillsEveryBinEqually) {
  std::vector<float> plane(LEVEL_BINS);
  for (int b = 0; b < LEVEL_BINS; ++b) plane[b] = static_cast<float>(b / 255.0);
  double histogram[LEVEL_BINS];
  EXPECT_EQ(level_histogram(1, histogram, plane.data(), LEVEL_BINS, nullptr), 256.0);
  for (int k = 0; k < LEVEL_BINS; ++k) EXPECT_EQ(histogram[k], 1.0 / 256) << k;
}

TEST(LevelHistogram, OverwritesWhatTheArrayHeld) {
  const std::vector<float> plane(6, 1.0f);
  double histogram[LEVEL_BINS];
  for (double &bin : histogram) bin = 7.0;
  level_histogram(2, histogram, plane.data(), 3, nullptr);
  EXPECT_EQ(histogram[255], 1.0);
  EXPECT_EQ(bin_total(histogram), 1.0);
}

TEST(LevelHistogram, CheckerboardWeightsCountOnlyTheWeightedPixels) {
  // 4 x 2: the weighted pixels hold 0.5 and 128/255, the others 1.0.
  const std::vector<float> plane = {0.5f, 1.0f, 128.0f / 255.0f, 1.0f,
                                    1.0f, 0.5f, 1.0f, 0.5f};
  const std::vector<float> weights = {1, 0, 1, 0, 0, 1, 0, 1};
  double histogram[LEVEL_BINS];
  EXPECT_EQ(level_histogram(2, histogram, plane.data(), 4, weights.data()), 4.0);
  // Three of the four weighted pixels hold 0.5. Shares are of the weight 4, not of the 8 pixels,
  // which would give 0.375.
  EXPECT_EQ(histogram[127], 0.75);
  EXPECT_EQ(histogram[128], 0.25);
  EXPECT_EQ(histogram[255], 0.0);
  EXPECT_EQ(bin_total(histogram), 1.0);
}

TEST(LevelHistogram, DoubledWeightsGiveTheSameHistogram) {
  std::vector<float> plane(50), weights(50), doubled(50);
  for (int i = 0; i < 50; ++i) {
    plane[i] = static_cast<float>((i * 37 % 256) / 255.0);
    weights[i] = static_cast<float>((i * 11 % 256) / 255.0);
    // Doubling a float is exact, so the bins and their total grow by the same factor and the
    // quotients match to the last bit.
    doubled[i] = 2.0f * weights[i];
  }
  double once[LEVEL_BINS], twice[LEVEL_BINS];
  level_histogram(5, once, plane.data(), 10, weights.data());
  level_histogram(5, twice, plane.data(), 10, doubled.data());
  for (int k = 0; k < LEVEL_BINS; ++k) EXPECT_EQ(once[k], twice[k]) << k;
  EXPECT_NEAR(bin_total(once), 1.0, 1e-15);
}

TEST(LevelHistogram, ZeroWeightsReportNoWeightAndCarryNoInformation) {
  const std::vector<float> plane(4, 0.3f), weights(4, 0.0f);
  double histogram[LEVEL_BINS];
  EXPECT_EQ(level_histogram(2, histogram, plane.data(), 2, weights.data()), 0.0);
  // Each bin is 0 / 0 here, so a caller has to look at the returned weight before using the
  // shares.
  for (int k = 0; k < LEVEL_BINS; ++k) EXPECT_TRUE(std::isnan(histogram[k])) << k;
}

TEST(CumulativeSums, AddTheBinsInOrder) {
  double histogram[LEVEL_BINS] = {};
  histogram[0] = 0.25;
  histogram[2] = 0.25;
  histogram[4] = 0.5;
  double sums[LEVEL_BINS];
  cumulative_sums(histogram, sums);
  // An empty bin repeats the sum before it, as bins 1, 3 and 5 do.
  const double expected[] = {0.25, 0.25, 0.5, 0.5, 1.0, 1.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(sums[k], expected[k]) << k;
  EXPECT_EQ(sums[255], 1.0);
}

}  // namespace
