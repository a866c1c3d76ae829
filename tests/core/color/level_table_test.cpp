// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/level_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/color/level_histogram.h"
#include "core/planes/channel_conversion.h"

namespace {

struct Sums {
  double values[LEVEL_BINS];
};

// Cumulative sums of a histogram given as (bin, share) pairs.
Sums sums_of(std::initializer_list<std::pair<int, double>> bins) {
  double histogram[LEVEL_BINS] = {};
  for (const auto &[bin, share] : bins) histogram[bin] = share;
  Sums sums;
  cumulative_sums(histogram, sums.values);
  return sums;
}

// The bytes that write_channel makes of the table's entries for `levels`.
std::vector<int> remapped_bytes(const std::vector<int> &bytes, const double *table) {
  std::vector<uint8_t> pixels(bytes.begin(), bytes.end());
  std::vector<float> plane(bytes.size());
  const int n = static_cast<int>(bytes.size());
  read_channel(1, plane.data(), n, pixels.data(), n, 1, 0);
  remap_levels(plane.data(), plane.data(), plane.size(), table);
  write_channel(1, pixels.data(), 0, n, n, 1, plane.data());
  return std::vector<int>(pixels.begin(), pixels.end());
}

TEST(LevelTable, WorkedExample) {
  const Sums template_sums = sums_of({{0, 0.25}, {2, 0.25}, {4, 0.5}});
  const Sums layer_sums = sums_of({{0, 0.125}, {1, 0.125}, {2, 0.125}, {3, 0.125}, {6, 0.5}});
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);

  // Bin 0: below the template's first share; bin 1: on a share followed by an
  // empty template bin; bin 2: interpolated halfway into template bin 2; bins
  // 3..5: one run spread across template bins 2..4; bins 6 up: the layer's
  // brightest pixels, which take the template's brightest level, bin 4.
  const double expected[] = {0.0, 1.0, 2.5, 2.0, 3.0, 4.0};
  for (int b = 0; b < 6; ++b) EXPECT_DOUBLE_EQ(table[b] * 255.0, expected[b]) << b;
  for (int b = 6; b < LEVEL_BINS; ++b) EXPECT_EQ(table[b], 4.0 / 255.0) << b;

  EXPECT_EQ(remapped_bytes({0, 1, 2, 3, 4, 5, 6, 255}, table),
            (std::vector<int>{0, 1, 2, 2, 3, 4, 4, 4}));
}

// The run that reaches bin 255 has the layer's whole weight as its share,
// which rounding puts a little below, on or above the template's whole; each
// way it takes the template's brightest level, bin t.
TEST(LevelTable, TheLayersBrightestPixelsTakeTheTemplatesBrightestLevelHoweverTheWholesRound) {
  struct Case {
    const char *name;
    Sums template_sums;
    Sums layer_sums;
    int brightest;
  };
  Sums below = sums_of({{30, 0.5}, {200, 0.5}});
  below.values[LEVEL_BINS - 1] = 1.0 - 0x1p-52;
  Sums above = sums_of({{30, 0.5}, {200, 0.5}});
  for (int b = 200; b < LEVEL_BINS; ++b) above.values[b] = 1.0 + 0x1p-52;
  const Case cases[] = {
      {"layer whole below the template's", sums_of({{47, 0.3}, {20, 0.7}}), below, 47},
      {"layer whole equal", sums_of({{47, 0.3}, {20, 0.7}}), sums_of({{30, 0.5}, {200, 0.5}}), 47},
      {"layer whole above the template's", sums_of({{47, 0.3}, {20, 0.7}}), above, 47},
      {"template's top in bin 255", sums_of({{255, 0.4}, {0, 0.6}}), sums_of({{30, 0.5}, {200, 0.5}}), 255},
      // A share far below the rounding of the first bins' sums still counts.
      {"template's top a tiny share", sums_of({{0, 1.0 - 1e-12}, {90, 1e-12}}),
       sums_of({{30, 0.5}, {200, 0.5}}), 90},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double table[LEVEL_BINS];
    build_level_table(c.template_sums.values, c.layer_sums.values, table);
    for (int b = 200; b < LEVEL_BINS; ++b) EXPECT_EQ(table[b], c.brightest / 255.0) << b;
    EXPECT_EQ(remapped_bytes({200, 255}, table), (std::vector<int>{c.brightest, c.brightest}));
  }
}

// Shares at or above the template's whole before the last run (the layer's
// sums rising past 1 by rounding) take the brightest level too, not white.
TEST(LevelTable, AShareAboveTheTemplatesWholeBeforeTheLastRunTakesTheBrightestLevel) {
  const Sums template_sums = sums_of({{10, 0.5}, {47, 0.5}});
  Sums layer_sums = sums_of({{5, 0.5}, {100, 0.5 + 0x1p-52}, {150, 0x1p-52}});
  ASSERT_GE(layer_sums.values[100], template_sums.values[LEVEL_BINS - 1]);
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  EXPECT_EQ(table[100], 47.0 / 255.0);
  EXPECT_EQ(table[150], 47.0 / 255.0);
}

TEST(LevelTable, AFlatLayerMatchedToItselfStaysAsItWas) {
  for (int level : {0, 1, 117, 254, 255}) {
    const Sums sums = sums_of({{level, 1.0}});
    double table[LEVEL_BINS];
    build_level_table(sums.values, sums.values, table);
    EXPECT_EQ(remapped_bytes({level}, table), (std::vector<int>{level})) << level;
  }
}

TEST(LevelTable, ATemplateWithEveryLevelInBinZeroTurnsEveryPixelToZero) {
  const Sums template_sums = sums_of({{0, 1.0}});
  const Sums layer_sums = sums_of({{0, 0.25}, {40, 0.25}, {128, 0.25}, {255, 0.25}});
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  for (int b = 0; b < LEVEL_BINS; ++b) EXPECT_EQ(table[b], 0.0) << b;
}

// Interpolation within the template's top bin t reaches at most t + 1.
TEST(LevelTable, NoEntryExceedsTheTemplatesBrightestLevelPlusOne) {
  const Sums template_sums = sums_of({{3, 0.125}, {9, 0.125}, {47, 0.75}});
  std::initializer_list<std::pair<int, double>> layer_bins = {{0, 0.1}, {60, 0.3}, {61, 0.3}, {250, 0.3}};
  const Sums layer_sums = sums_of(layer_bins);
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  double highest = 0.0;
  for (const double entry : table) highest = std::max(highest, entry);
  EXPECT_GT(highest * 255.0, 47.0);  // the interpolation does go into bin 47
  EXPECT_LE(highest * 255.0, 48.0);
}

TEST(LevelTable, ATemplateWithEveryLevelInTheTopBinGivesEntriesAboveOneClampedOnWrite) {
  const Sums template_sums = sums_of({{255, 1.0}});
  const Sums layer_sums = sums_of({{10, 0.5}, {20, 0.5}});
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  // Share 0.5 is interpolated halfway into template bin 255.
  EXPECT_DOUBLE_EQ(table[10], 255.5 / 255.0);
  EXPECT_GT(table[10], 1.0);
  EXPECT_EQ(remapped_bytes({10, 20}, table), (std::vector<int>{255, 255}));
}

TEST(LevelTable, EqualSumsGiveTheCentreOfEachOccupiedBin) {
  const Sums sums = sums_of({{10, 0.25}, {11, 0.25}, {12, 0.25}, {13, 0.25}});
  double table[LEVEL_BINS];
  build_level_table(sums.values, sums.values, table);
  EXPECT_DOUBLE_EQ(table[10] * 255.0, 10.5);
  EXPECT_DOUBLE_EQ(table[11] * 255.0, 11.5);
  EXPECT_DOUBLE_EQ(table[12] * 255.0, 12.5);
  // The highest occupied bin keeps its own level.
  for (int b = 13; b < LEVEL_BINS; ++b) EXPECT_EQ(table[b], 13.0 / 255.0) << b;
  // Bins 0..9 share the sum 0: one run spread across the template's empty bins 0..10.
  for (int b = 0; b < 10; ++b) EXPECT_DOUBLE_EQ(table[b] * 255.0, b * 10.0 / 9.0) << b;
}

TEST(LevelTable, EmptyLayerBinsBetweenOccupiedOnesSpreadAcrossTheTemplateSpan) {
  // Layer bins 2..5 share the sum 0.5; the template's share 0.5 ends at bin 1
  // and the next bin that adds weight is 9, so the run spreads from 1 to 9.
  const Sums template_sums = sums_of({{0, 0.25}, {1, 0.25}, {9, 0.5}});
  const Sums layer_sums = sums_of({{2, 0.5}, {6, 0.5}});
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  const double expected[] = {1.0, 1.0 + 8.0 / 3.0, 1.0 + 16.0 / 3.0, 9.0};
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(table[2 + k] * 255.0, expected[k]) << k;
}

TEST(LevelTable, ANumberlessTemplateGivesZeros) {
  Sums template_sums;
  for (double &sum : template_sums.values) sum = 0.0 / 0.0;
  const Sums layer_sums = sums_of({{3, 0.5}, {9, 0.5}});
  double table[LEVEL_BINS];
  build_level_table(template_sums.values, layer_sums.values, table);
  for (int b = 0; b < LEVEL_BINS; ++b) EXPECT_EQ(table[b], 0.0) << b;
}

TEST(RemapLevels, ClampsLevelsOutsideZeroToOneIntoTheEndBins) {
  double table[LEVEL_BINS];
  for (int b = 0; b < LEVEL_BINS; ++b) table[b] = b;
  const std::vector<float> src = {-0.5f, 0.0f, 0.5f, 128.0f / 255.0f, 1.0f, 1.5f};
  std::vector<float> dest(src.size());
  remap_levels(src.data(), dest.data(), src.size(), table);
  EXPECT_EQ(dest, (std::vector<float>{0, 0, 127, 128, 255, 255}));
}

}  // namespace
