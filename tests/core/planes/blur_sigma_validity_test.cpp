// SPDX-License-Identifier: GPL-3.0-or-later
// The blur trusts blur_sigma_is_valid for its kernel buffer, so the check
// must hold for every float a script or a stored record can bring.
#include "core/planes/blur_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BlurSigmaValidity, AcceptsExactlyTheSigmasWhoseRadiusFitsTheKernel) {
  const float largest = max_blur_sigma();
  struct Case {
    float sigma;
    bool valid;
  } cases[] = {
      {1e-30f, true},  // one tap
      {std::numeric_limits<float>::denorm_min(), true},
      {2.0f, true},
      {largest, true},
      {std::nextafter(largest, 1e9f), false},
      {0.0f, false},
      {-0.0f, false},
      {-1.0f, false},
      // 3 * sigma beyond int: the radius cast used to wrap to INT_MIN, which
      // passed as a radius within the kernel (found by fuzz_blur_plane).
      {1e10f, false},
      {1e30f, false},
      {std::numeric_limits<float>::max(), false},
      {std::numeric_limits<float>::infinity(), false},
      {std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const Case &c : cases) EXPECT_EQ(blur_sigma_is_valid(c.sigma), c.valid) << c.sigma;
  EXPECT_EQ(blur_radius(largest), MAX_BLUR_RADIUS);
}

}  // namespace
