// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/blur_plane.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/planes/plane.h"

namespace {

// Taps of the sigma 2 kernel: centre and first neighbour.
constexpr double K0 = 0.2820956;
constexpr double K1 = 0.2196963;

struct Blurred {
  Plane values;
  Plane weights;
  float at(int x, int y) const { return values.values[static_cast<size_t>(y) * values.width + x]; }
  float weight(int x, int y) const { return weights.values[static_cast<size_t>(y) * weights.width + x]; }
};

Blurred blur(const Plane &src, const Plane *mask, float xsigma, float ysigma, bool tile = false) {
  Blurred out{make_plane(src.width, src.height), make_plane(src.width, src.height)};
  Plane scratch_values = make_plane(src.width, src.height);
  Plane scratch_weights = make_plane(src.width, src.height);
  blur_plane({src.width, src.height, BlurSource(src.values.data(), mask ? mask->values.data() : nullptr),
              BlurScratch(scratch_values.values.data(), scratch_weights.values.data()),
              BlurResult(out.values.values.data(), out.weights.values.data())},
             {xsigma, ysigma, tile}, {0.0f, 1.0f, ProgressFn{}});
  return out;
}

Plane filled(int width, int height, float value) {
  Plane p = make_plane(width, height);
  p.values.assign(p.values.size(), value);
  return p;
}

void set(Plane &p, int x, int y, float value) { p.values[static_cast<size_t>(y) * p.width + x] = value; }

// Sigma 1.5 has radius 4: on a tile three pixels across, its nine taps wrap
// three times, and each output takes its own pixel at A = k0 + 2 k3 and each
// other pixel at B = k1 + k2 + k4, with k_d = exp(-(d / 1.5)^2) / 2.658648.
constexpr double WRAPPED_SELF = 0.3899088;   // A
constexpr double WRAPPED_OTHER = 0.3050456;  // B

struct WrapCase {
  const char *name;
  int width, height;
  float xsigma, ysigma;
  std::vector<float> src, mask;  // mask empty: none
  std::vector<double> values, weights;
};

TEST(BlurPlane, OnATileTheWindowWrapsAroundEvenWhenLongerThanTheLayer) {
  constexpr double A = WRAPPED_SELF, B = WRAPPED_OTHER;
  const WrapCase cases[] = {
      {"along x", 3, 1, 1.5f, 0.1f, {1, 0, 0}, {}, {A, B, B}, {1, 1, 1}},
      {"along y", 1, 3, 0.1f, 1.5f, {1, 0, 0}, {}, {A, B, B}, {1, 1, 1}},
      // The mask wraps alike: pixel 1 weighs nothing but still gets a value.
      {"with a mask", 3, 1, 1.5f, 0.1f, {1, 5, 0}, {1, 0, 1},
       {A / (A + B), 0.5, B / (A + B)}, {A + B, 2 * B, A + B}},
  };
  for (const WrapCase &c : cases) {
    SCOPED_TRACE(c.name);
    Plane src = make_plane(c.width, c.height), mask = make_plane(c.width, c.height);
    src.values = c.src;
    mask.values = c.mask;
    const Blurred out = blur(src, c.mask.empty() ? nullptr : &mask, c.xsigma, c.ysigma, true);
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NEAR(out.values.values[i], c.values[i], 1e-6) << i;
      EXPECT_NEAR(out.weights.values[i], c.weights[i], 1e-6) << i;
    }
  }
}

TEST(BlurPlane, SigmaZeroPointOneReturnsTheSource) {
  Plane src = make_plane(7, 5);
  for (size_t i = 0; i < src.values.size(); ++i) src.values[i] = static_cast<float>(i % 11) / 10.0f;
  const Blurred out = blur(src, nullptr, 0.1f, 0.1f);
  EXPECT_EQ(out.values.values, src.values);
  EXPECT_EQ(out.weights.values, filled(7, 5, 1.0f).values);
}

struct BorderCase {
  float sigma;
  int size;  // the smallest square in which one window fits whole
  double edge;
  double corner;
};

TEST(BlurPlane, ConstantPlaneKeepsItsLevelAndBorderWeightsRise) {
  const BorderCase cases[] = {{2.0f, 13, 1.19052, 1.41733}, {64.0f, 385, 1.00620, 1.01244}};
  for (const BorderCase &c : cases) {
    SCOPED_TRACE(c.sigma);
    const int centre = c.size / 2;
    const Blurred out = blur(filled(c.size, c.size, 0.375f), nullptr, c.sigma, c.sigma);
    for (float v : out.values.values) ASSERT_NEAR(v, 0.375f, 1e-6f);
    EXPECT_NEAR(out.weight(centre, centre), 1.0, 1e-6);
    EXPECT_NEAR(out.weight(centre, 0), c.edge, 1e-5);
    EXPECT_NEAR(out.weight(0, centre), c.edge, 1e-5);
    EXPECT_NEAR(out.weight(c.size - 1, centre), c.edge, 1e-5);
    EXPECT_NEAR(out.weight(0, 0), c.corner, 1e-5);
    EXPECT_NEAR(out.weight(c.size - 1, c.size - 1), c.corner, 1e-5);
  }
}

TEST(BlurPlane, MaskedRowGetsNothingAndLendsNothing) {
  // Row 15 holds an outlier level and is masked out; the rows beside it must
  // be averaged from the unmasked rows alone.
  Plane src = filled(30, 30, 0.25f);
  Plane mask = filled(30, 30, 1.0f);
  for (int x = 0; x < 30; ++x) {
    set(src, x, 15, 1.0f);
    set(mask, x, 15, 0.0f);
  }
  const Blurred out = blur(src, &mask, 2.0f, 2.0f);
  for (int x = 0; x < 30; ++x) {
    EXPECT_EQ(out.at(x, 15), 0.0f) << x;
    EXPECT_EQ(out.weight(x, 15), 0.0f) << x;
    EXPECT_NEAR(out.at(x, 14), 0.25f, 1e-6f) << x;
    EXPECT_NEAR(out.at(x, 16), 0.25f, 1e-6f) << x;
  }
  // Away from the left and right borders the missing row costs its tap.
  EXPECT_NEAR(out.weight(15, 14), 1.0 - K1, 1e-6);
  EXPECT_NEAR(out.weight(15, 16), 1.0 - K1, 1e-6);
}

TEST(BlurPlane, MaskedPixelGetsTheAverageOfItsNeighbours) {
  Plane src = filled(30, 30, 0.25f);
  Plane mask = filled(30, 30, 1.0f);
  set(src, 15, 15, 1.0f);
  set(mask, 15, 15, 0.0f);
  const Blurred out = blur(src, &mask, 2.0f, 2.0f);
  EXPECT_NEAR(out.at(15, 15), 0.25f, 1e-6f);
  EXPECT_NEAR(out.at(14, 15), 0.25f, 1e-6f);
  EXPECT_NEAR(out.at(15, 16), 0.25f, 1e-6f);
  // Its own row lacks the centre tap (1 - K0); the column window then
  // weights that row by K0 again: 1 - K0 + K0 (1 - K0) = 1 - K0^2.
  EXPECT_NEAR(out.weight(15, 15), 1.0 - K0 * K0, 1e-6);
}

TEST(BlurPlane, BlockWiderThanTheWindowIsEmptyInside) {
  // Columns 5..24 of rows 10..14 masked out; sigma 2 has a 13-pixel window.
  Plane src = filled(30, 25, 0.25f);
  Plane mask = filled(30, 25, 1.0f);
  for (int y = 10; y <= 14; ++y)
    for (int x = 5; x <= 24; ++x) {
      set(src, x, y, 1.0f);
      set(mask, x, y, 0.0f);
    }
  const Blurred out = blur(src, &mask, 2.0f, 2.0f);
  for (int y = 10; y <= 14; ++y) {
    // Row windows 11-6 .. 18+6 lie wholly inside the block, whatever lies above and below.
    for (int x = 11; x <= 18; ++x) {
      EXPECT_EQ(out.at(x, y), 0.0f) << x << "," << y;
      EXPECT_EQ(out.weight(x, y), 0.0f) << x << "," << y;
    }
    // One column further out the window reaches an unmasked pixel.
    for (int x : {10, 19}) {
      EXPECT_GT(out.weight(x, y), 0.0f) << x << "," << y;
      EXPECT_NEAR(out.at(x, y), 0.25f, 1e-6f) << x << "," << y;
    }
  }
}

TEST(BlurPlane, ReportsHalfwayThenEnd) {
  std::vector<double> positions;
  const Plane src = filled(4, 3, 0.5f);
  Plane a = make_plane(4, 3), b = make_plane(4, 3), dest = make_plane(4, 3);
  blur_plane({4, 3, BlurSource(src.values.data(), nullptr), BlurScratch(a.values.data(), b.values.data()),
              BlurResult(dest.values.data(), nullptr)},
             {2.0f, 2.0f}, {0.25f, 0.75f, [&](double p) { positions.push_back(p); }});
  EXPECT_EQ(positions, (std::vector<double>{0.5, 0.75}));
}

}  // namespace
