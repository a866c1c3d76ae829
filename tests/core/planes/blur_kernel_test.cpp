// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/blur_kernel.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

struct RadiusCase {
  float sigma;
  int radius;
};

TEST(BlurKernel, RadiusIsThreeSigmaTruncated) {
  const RadiusCase cases[] = {
      {0.1f, 0},   {1.0f, 3},     {2.0f, 6},
      {2.9f, 8},   // 8.7, not rounded to 9
      {64.0f, 192}, {128.0f, 384},
      // The floats on either side of 385 / 3: 128 + 21845/65536 and the next one.
      {128.0f + 21845.0f / 65536.0f, 384}, {128.0f + 21846.0f / 65536.0f, 385},
      // The floats on either side of 3001 / 3: the largest radius and the next.
      {1000.0f + 5461.0f / 16384.0f, 3000}, {1000.0f + 5462.0f / 16384.0f, 3001},
  };
  for (const RadiusCase &c : cases) EXPECT_EQ(blur_radius(c.sigma), c.radius) << c.sigma;
}

TEST(BlurKernel, SigmaTwoHasTheGivenTaps) {
  std::vector<double> k(13);
  make_blur_kernel(6, k.data(), 2.0);
  EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-15);
  EXPECT_NEAR(1.0 / k[6], 3.544898, 5e-7);  // the unnormalised sum, as the centre tap is exp(0)
  EXPECT_NEAR(k[6], 0.2820956, 5e-8);
  EXPECT_NEAR(k[5], 0.2196963, 5e-8);
  EXPECT_NEAR(k[7], 0.2196963, 5e-8);
  EXPECT_NEAR(k[0], 3.48134e-5, 5e-11);
  EXPECT_NEAR(k[12], 3.48134e-5, 5e-11);
}

TEST(BlurKernel, SigmaSixtyFourCentreTap) {
  std::vector<double> k(385);
  make_blur_kernel(192, k.data(), 64.0);
  EXPECT_NEAR(k[192], 0.00881565, 5e-9);
  EXPECT_DOUBLE_EQ(k[0], k[384]);
}

TEST(BlurKernel, SigmaZeroPointOneIsASingleUnitTap) {
  double k[2] = {0.0, -7.0};
  make_blur_kernel(blur_radius(0.1f), k, 0.1);
  EXPECT_EQ(k[0], 1.0);
  EXPECT_EQ(k[1], -7.0);
}

TEST(BlurKernel, LargestSigmaFillsTheBufferExactly) {
  std::vector<double> k(MAX_KERNEL_TAPS + 1, -7.0);
  make_blur_kernel(blur_radius(max_blur_sigma()), k.data(), max_blur_sigma());
  EXPECT_EQ(MAX_KERNEL_TAPS, 6001);
  EXPECT_GT(k[0], 0.0);
  EXPECT_DOUBLE_EQ(k[0], k[6000]);
  EXPECT_EQ(k[6001], -7.0);
}

}  // namespace
