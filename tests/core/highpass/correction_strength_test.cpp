// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass's correction (subtract or divide) and its strength, worked
// by hand on small channels.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/highpass/low_frequency_removal.h"
#include "core/planes/plane.h"

namespace {

// Sigma 0.1 blurs with a single tap: L = B is the level where the mask is
// not 0, and 0 where it is.
constexpr float POINT_SIGMA = 0.1f;

CoreStatus run_removal(const OperationSettings &settings, Plane &plane, const Plane &mask) {
  Plane work_planes[4] = {make_plane(plane.width, plane.height), make_plane(plane.width, plane.height),
                          make_plane(plane.width, plane.height), make_plane(plane.width, plane.height)};
  float *const work[4] = {work_planes[0].values.data(), work_planes[1].values.data(),
                          work_planes[2].values.data(), work_planes[3].values.data()};
  SamplingGenerator generator;
  return remove_low_frequencies(settings, plane.values.data(), plane.width, plane.height, mask.values.data(),
                                work, 0.0f, 1.0f, &generator, ProgressFn{});
}

OperationSettings highpass_settings(int32_t method, int32_t correction, double strength) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.hp_xsigma = s.hp_ysigma = POINT_SIGMA;
  s.nsamples = 500;
  s.correction = correction;
  s.strength = strength;
  return s;
}

struct GaussCase {
  int32_t correction;
  double strength;
  // New levels of pixel 0 (0.25, masked: L = 0), 1 (0.75), 2 (0.25) and 11 (0.5, masked).
  float p0, p1, p2, p11;
};

TEST(CorrectionAndStrength, GaussBlendsEachLevelWithItsCorrection) {
  // 4 x 3; pixels 1 .. 10 alternate 0.75 / 0.25 at weight 1, so the mean is
  // 0.5. Subtract: v - v + 0.5 where valid, v + 0.5 where L = 0. Divide:
  // v * 0.5 / v where valid, v itself where L = 0. Then (1 - t) v + t v'.
  const GaussCase cases[] = {
      {CORRECTION_SUBTRACT, 100, 0.75f, 0.5f, 0.5f, 1.0f},
      {CORRECTION_SUBTRACT, 50, 0.5f, 0.625f, 0.375f, 0.75f},
      {CORRECTION_SUBTRACT, 0, 0.25f, 0.75f, 0.25f, 0.5f},
      {CORRECTION_DIVIDE, 100, 0.25f, 0.5f, 0.5f, 0.5f},
      {CORRECTION_DIVIDE, 50, 0.25f, 0.625f, 0.375f, 0.5f},
      {CORRECTION_DIVIDE, 25, 0.25f, 0.6875f, 0.3125f, 0.5f},
      {CORRECTION_DIVIDE, 0, 0.25f, 0.75f, 0.25f, 0.5f},
      {7, 50, 0.5f, 0.625f, 0.375f, 0.75f},  // an unknown correction subtracts
  };
  for (const GaussCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "correction " << c.correction << ", strength " << c.strength);
    Plane plane = make_plane(4, 3);
    Plane mask = make_plane(4, 3);
    mask.values.assign(12, 1.0f);
    for (int i = 1; i <= 10; ++i) plane.values[i] = i % 2 ? 0.75f : 0.25f;
    plane.values[0] = 0.25f;
    plane.values[11] = 0.5f;
    mask.values[0] = mask.values[11] = 0.0f;
    ASSERT_TRUE(run_removal(highpass_settings(METHOD_GAUSS, c.correction, c.strength), plane, mask).ok);
    EXPECT_EQ(plane.values[0], c.p0);
    EXPECT_EQ(plane.values[11], c.p11);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(plane.values[i], i % 2 ? c.p1 : c.p2) << i;
  }
}

TEST(CorrectionAndStrength, PolynomeDividesByTheFittedSurface) {
  // The valid pixels lie on the plane P = 0.2 + 0.1 x + 0.05 y, which the fit
  // finds; the masked ones hold 2 P, unseen by the fit and the mean. Divide
  // gives them 2 P * mean / P = 2 mean, subtract 2 P - P + mean = P + mean;
  // at strength 50 half of that and half of 2 P.
  constexpr int W = 20, H = 15;
  const auto surface = [](int c, int r) { return 0.2 + 0.1 * c / (W - 1) + 0.05 * r / (H - 1); };
  const auto hidden = [](int c, int r) { return (r * W + c) % 7 == 3; };
  Plane source = make_plane(W, H), mask = make_plane(W, H);
  double sum = 0.0;
  int valid = 0;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const size_t at = static_cast<size_t>(r) * W + c;
      source.values[at] = static_cast<float>((hidden(c, r) ? 2.0 : 1.0) * surface(c, r));
      mask.values[at] = hidden(c, r) ? 0.0f : 1.0f;
      if (!hidden(c, r)) {
        sum += source.values[at];
        ++valid;
      }
    }
  const double mean = sum / valid;
  for (const int32_t correction : {CORRECTION_SUBTRACT, CORRECTION_DIVIDE})
    for (const double strength : {100.0, 50.0}) {
      SCOPED_TRACE(testing::Message() << "correction " << correction << ", strength " << strength);
      Plane plane = source;
      ASSERT_TRUE(run_removal(highpass_settings(METHOD_POLYNOME, correction, strength), plane, mask).ok);
      const double t = strength / 100.0;
      for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
          const double p = surface(c, r);
          const double v = hidden(c, r) ? 2.0 * p : p;
          const double corrected =
              hidden(c, r) ? (correction == CORRECTION_DIVIDE ? 2.0 * mean : p + mean) : mean;
          ASSERT_NEAR(plane.values[static_cast<size_t>(r) * W + c], (1.0 - t) * v + t * corrected, 2e-6)
              << c << ", " << r;
        }
    }
}

}  // namespace
