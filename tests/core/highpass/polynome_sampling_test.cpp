// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/highpass/sampling_generator.h"

namespace {

// Follows the samples of the polynomial fit from the random generator to the finished coordinates.
// Each draw advances the state and yields 15 bits of it, and a pair of draws picks a column and
// then a row, so the samples depend on the order and number of draws. Pairs that land on a weight
// below 1/16 are discarded, which is why a layer must have a valid pixel within reach of the
// draws.
TEST(SamplingGenerator, FirstDrawsFromSeedOne) {
  // state1 = 1 * 214013 + 2531011 = 2745024;           2745024 >> 16 = 41
  // state2 = 2745024 * 214013 + 2531011 = 587473352323 = 3357800067 mod 2^32;
  //          3357800067 >> 16 = 51235, & 0x7FFF = 18467
  // state3 = 415139642 (mod 2^32), >> 16 = 6334
  // state4 = 3884216597, >> 16 = 59268, & 0x7FFF = 26500
  SamplingGenerator generator;
  EXPECT_EQ(draw_sample(&generator), 41);
  EXPECT_EQ(draw_sample(&generator), 18467);
  EXPECT_EQ(draw_sample(&generator), 6334);
  EXPECT_EQ(draw_sample(&generator), 26500);
  EXPECT_EQ(generator.state, 3884216597u);
}

struct IndexCase {
  int draw;
  int size;
  int index;
};

// The index is draw * (size - 1) / 32768, rounded down. Since a draw is at most 32767, the
// quotient stays below size - 1; a size of 1 always gives 0.
TEST(PolynomeSampling, DrawnIndexIsTheFlooredQuotient) {
  const IndexCase cases[] = {
      {0, 100, 0},     {41, 1001, 1},    // 41000 / 32768 = 1.25
      {18467, 11, 5},  // 184670 / 32768 = 5.64
      {16384, 3, 1},   {16384, 101, 50}, {32767, 100, 98},
      {32767, 2, 0},   {32767, 1, 0},    {32767, 32769, 32767},
  };
  for (const IndexCase &c : cases)
    EXPECT_EQ(drawn_index(c.draw, c.size), c.index) << c.draw << " of " << c.size;
}

TEST(PolynomeSampling, DrawsNeverReachTheLastRowOrColumn) {
  // Up to 32769 pixels the draws reach size - 2; beyond, 32767 * 39999 / 32768 = 39997.8.
  const int sizes[][2] = {{2, 0}, {3, 1}, {10, 8}, {1000, 998}, {32769, 32767}, {40000, 39997}};
  for (const auto &size : sizes) {
    int largest = 0;
    // Tries every possible draw, so the largest index is proven and not just sampled.
    for (int draw = 0; draw < SAMPLING_DRAW_RANGE; ++draw) largest = std::max(largest, drawn_index(draw, size[0]));
    EXPECT_EQ(largest, size[1]) << size[0];
  }
}

TEST(PolynomeSampling, FirstSampleComesFromTheFirstTwoDraws) {
  // Draws 41 and 18467 land on column 1 of 1001 and row 5 of 11.
  const int width = 1001, height = 11;
  // The other pixels hold different numbers, so a swapped row and column would give a value of 1.0
  // and a weight of 2.0.
  std::vector<float> blurred(width * height, 0.5f), weights(width * height, 2.0f);
  blurred[5 * width + 1] = 0.75f;
  weights[5 * width + 1] = 0.5f;
  SamplingGenerator generator;
  PolynomeSample sample;
  draw_polynome_samples(blurred.data(), weights.data(), width, height, &generator, &sample, 1);
  EXPECT_DOUBLE_EQ(sample.x, 1.0 / 1000.0);
  EXPECT_DOUBLE_EQ(sample.y, 0.5);
  EXPECT_DOUBLE_EQ(sample.value, 0.375);
  EXPECT_DOUBLE_EQ(sample.weight, 0.5);
}

// Draws on a 4 x 4 layer reach 3 x 3 pixels, and just one of them is valid. All 20 samples must
// therefore repeat it: a pixel may be drawn more than once.
TEST(PolynomeSampling, InvalidDrawsAreDiscardedAndValidOnesRepeat) {
  // Only pixel (1, 2) of a 4 x 4 layer is valid (weight exactly 1/16).
  std::vector<float> blurred(16, 0.5f), weights(16, 0.0624f);
  weights[2 * 4 + 1] = 0.0625f;
  SamplingGenerator generator;
  std::vector<PolynomeSample> samples(20);
  draw_polynome_samples(blurred.data(), weights.data(), 4, 4, &generator, samples.data(), 20);
  for (const PolynomeSample &s : samples) {
    EXPECT_DOUBLE_EQ(s.x, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.y, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.weight, 0.0625);
  }
}

TEST(PolynomeSampling, PixelsOnlyInTheLastRowOrColumnCannotBeDrawn) {
  std::vector<float> weights(5 * 4, 0.0f);
  for (int x = 0; x < 5; ++x) weights[3 * 5 + x] = 1.0f;
  for (int y = 0; y < 4; ++y) weights[y * 5 + 4] = 1.0f;
  EXPECT_FALSE(any_drawable_pixel_valid(weights.data(), 5, 4));
  // Column 3 of 5 and row 2 of 4 form the farthest corner that draws can reach, so the check must
  // cover the whole drawable area.
  weights[2 * 5 + 3] = 0.0625f;
  EXPECT_TRUE(any_drawable_pixel_valid(weights.data(), 5, 4));
}

// A single column is first and last at once, yet it can be drawn. Its coordinate must be 0, as
// dividing by width - 1 would divide by zero. Along the six rows the largest index is 4, so y is
// at most 4 / 5.
TEST(PolynomeSampling, OnePixelAcrossUsesCoordinateZero) {
  std::vector<float> blurred(6, 0.5f), weights(6, 1.0f);
  EXPECT_TRUE(any_drawable_pixel_valid(weights.data(), 1, 6));
  EXPECT_TRUE(any_drawable_pixel_valid(weights.data(), 6, 1));
  SamplingGenerator generator;
  std::vector<PolynomeSample> samples(8);
  draw_polynome_samples(blurred.data(), weights.data(), 1, 6, &generator, samples.data(), 8);
  for (const PolynomeSample &s : samples) {
    EXPECT_EQ(s.x, 0.0);
    EXPECT_LT(s.y, 1.0);
  }
}

}  // namespace
