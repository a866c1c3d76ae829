// SPDX-License-Identifier: GPL-3.0-or-later
// The whole high-pass of a layer gives the same bytes on the scalar
// reference path on one thread as on the fast path spread over threads:
// conversions, blur, subtraction and fit alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/highpass/highpass_pixels.h"
#include "core/planes/core_threads.h"
#include "core/planes/simd_path.h"
#include "core/settings/operation_settings.h"
#include "first_difference.h"

namespace {

// Large enough that the per-pixel loops are split into several row ranges.
constexpr int WIDTH = 600, HEIGHT = 300, BPP = 3;

std::vector<uint8_t> layer_bytes() {
  std::vector<uint8_t> bytes(static_cast<size_t>(WIDTH) * HEIGHT * BPP);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      for (int k = 0; k < BPP; ++k)
        bytes[(static_cast<size_t>(y) * WIDTH + x) * BPP + k] =
            static_cast<uint8_t>((x * (k + 1) + y * 3 + ((x * y) % 17) * 5) % 256);
  return bytes;
}

std::vector<float> mask_weights() {
  std::vector<float> w(static_cast<size_t>(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      w[static_cast<size_t>(y) * WIDTH + x] =
          (x > 200 && x < 320) ? 0.0f : ((x + 2 * y) % 256) / 255.0f;
  return w;
}

std::vector<uint8_t> run(SimdPath path, int threads, int32_t method, const float *weights) {
  const ScopedSimdPath forced(path);
  const ScopedCoreThreadCount thread_count(threads);
  OperationSettings settings = default_operation_settings();
  settings.method = method;
  settings.hp_xsigma = 9.0f;
  settings.hp_ysigma = 5.5f;
  settings.nsamples = 2000;
  std::vector<uint8_t> pixels = layer_bytes();
  SamplingGenerator generator;
  EXPECT_TRUE(highpass_pixels(pixels.data(), WIDTH, HEIGHT, BPP, BPP, weights, settings, &generator,
                              ProgressFn{})
                  .ok);
  return pixels;
}

TEST(HighpassPaths, FastPathGivesTheReferenceBytes) {
  const std::vector<float> mask = mask_weights();
  for (int32_t method : {METHOD_GAUSS, METHOD_POLYNOME})
    for (const float *weights : {static_cast<const float *>(nullptr), mask.data()}) {
      SCOPED_TRACE(testing::Message()
                   << "method " << method << (weights ? " with mask" : " without mask"));
      const std::vector<uint8_t> expected = run(SimdPath::scalar, 1, method, weights);
      const std::vector<uint8_t> actual = run(SimdPath::automatic, 7, method, weights);
      ASSERT_EQ(first_difference(expected, actual, WIDTH, BPP), "");
      // The layer must have changed, or the comparison proves nothing.
      EXPECT_NE(expected, layer_bytes());
    }
}

}  // namespace
