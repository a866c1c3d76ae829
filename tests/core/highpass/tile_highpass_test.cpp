// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass of a tile: its edges are nowhere in particular, so the
// result of a tile shifted by some pixels is the shifted result, and the
// Polynome fits a surface of the tile's period.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/highpass/low_frequency_removal.h"
#include "core/planes/plane.h"

namespace {

constexpr int W = 24, H = 18;

// A periodic pattern with detail, and a mask with a hole, both tiles.
float level(int c, int r) {
  const double x = 2 * M_PI * c / W, y = 2 * M_PI * r / H;
  return static_cast<float>(0.5 + 0.2 * std::sin(x) * std::cos(2 * y) + 0.1 * std::cos(3 * x + y) +
                            0.05 * ((c * 7 + r * 3) % 5) / 4.0);
}
float weight(int c, int r) { return (c >= 5 && c < 9 && r >= 2 && r < 6) ? 0.0f : 0.25f + 0.75f * ((c + r) % 3) / 2; }

// The tile moved dx pixels right and dy down, its pixels wrapping round.
Plane shifted(float (*f)(int, int), int dx, int dy) {
  Plane p = make_plane(W, H);
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) p.values[static_cast<size_t>(r) * W + c] = f((c - dx + W) % W, (r - dy + H) % H);
  return p;
}

Plane highpass(const OperationSettings &settings, int dx, int dy) {
  Plane plane = shifted(level, dx, dy), mask = shifted(weight, dx, dy);
  Plane work_planes[4] = {make_plane(W, H), make_plane(W, H), make_plane(W, H), make_plane(W, H)};
  float *const work[4] = {work_planes[0].values.data(), work_planes[1].values.data(),
                          work_planes[2].values.data(), work_planes[3].values.data()};
  SamplingGenerator generator;
  EXPECT_TRUE(remove_low_frequencies(settings, plane.values.data(), W, H, mask.values.data(), work, 0.0f, 1.0f,
                                     &generator, ProgressFn{})
                  .ok);
  return plane;
}

struct ShiftCase {
  int32_t method;
  float sigma;  // 10 reaches across the tile more than once
  double tolerance;
};

TEST(TileHighpass, TheResultOfAShiftedTileIsTheShiftedResult) {
  // The Polynome's only nearly: its samples fall on other parts of the
  // pattern (off a tile the edges move the results by about 0.1).
  const ShiftCase cases[] = {{METHOD_GAUSS, 3.0f, 1e-6}, {METHOD_GAUSS, 10.0f, 1e-6}, {METHOD_POLYNOME, 3.0f, 5e-3}};
  for (const ShiftCase &c : cases) {
    OperationSettings settings = default_operation_settings();
    settings.method = c.method;
    settings.hp_xsigma = settings.hp_ysigma = c.sigma;
    settings.nsamples = 2000;
    settings.tile = true;
    const Plane unshifted = highpass(settings, 0, 0);
    for (const int dx : {1, 7, 23})
      for (const int dy : {0, 5}) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", sigma " << c.sigma << ", shifted by " << dx
                                        << ", " << dy);
        const Plane result = highpass(settings, dx, dy);
        for (int r = 0; r < H; ++r)
          for (int col = 0; col < W; ++col)
            ASSERT_NEAR(result.values[static_cast<size_t>(r) * W + col],
                        unshifted.values[static_cast<size_t>((r - dy + H) % H) * W + (col - dx + W) % W],
                        c.tolerance)
                << col << ", " << r;
      }
  }
}

TEST(TileHighpass, PolynomeFlattensAPeriodicChannel) {
  // Periodic with the tile: x = c / W and y = r / H, not c / (W - 1).
  Plane plane = make_plane(W, H), mask = make_plane(W, H);
  mask.values.assign(mask.values.size(), 1.0f);
  double sum = 0.0;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const double x = 2 * M_PI * c / W, y = 2 * M_PI * r / H;
      const float v = static_cast<float>(0.5 + 0.1 * std::cos(x) - 0.05 * std::sin(2 * y) +
                                         0.04 * std::sin(x) * std::cos(y));
      plane.values[static_cast<size_t>(r) * W + c] = v;
      sum += v;
    }
  const double mean = sum / (W * H);
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_POLYNOME;
  settings.hp_xsigma = settings.hp_ysigma = 0.1f;  // B is the level itself
  settings.nsamples = 500;
  settings.tile = true;
  Plane work_planes[4] = {make_plane(W, H), make_plane(W, H), make_plane(W, H), make_plane(W, H)};
  float *const work[4] = {work_planes[0].values.data(), work_planes[1].values.data(),
                          work_planes[2].values.data(), work_planes[3].values.data()};
  SamplingGenerator generator;
  ASSERT_TRUE(remove_low_frequencies(settings, plane.values.data(), W, H, mask.values.data(), work, 0.0f, 1.0f,
                                     &generator, ProgressFn{})
                  .ok);
  for (float v : plane.values) ASSERT_NEAR(v, mean, 1e-6);
}

struct SmallLayerCase {
  int width, height;
};

// A flat channel has no low frequencies to take out, on any layer: on small
// ones the periodic fit once found terms the samples could not determine
// and moved a 6 x 6 layer's levels by up to 231 of 255.
TEST(TileHighpass, PolynomeLeavesAFlatSmallLayerFlat) {
  const SmallLayerCase sizes[] = {{1, 1}, {2, 1}, {3, 40}, {6, 6}, {7, 7}, {8, 8}, {40, 3}};
  for (const SmallLayerCase &size : sizes)
    for (const bool tile : {true, false})
      for (const int32_t correction : {CORRECTION_SUBTRACT, CORRECTION_DIVIDE}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (tile ? ", tile" : "")
                                        << (correction == CORRECTION_DIVIDE ? ", divide" : ", subtract"));
        const int w = size.width, h = size.height;
        Plane plane = make_plane(w, h);
        plane.values.assign(plane.values.size(), 0.4f);
        Plane work_planes[4] = {make_plane(w, h), make_plane(w, h), make_plane(w, h), make_plane(w, h)};
        float *const work[4] = {work_planes[0].values.data(), work_planes[1].values.data(),
                                work_planes[2].values.data(), work_planes[3].values.data()};
        OperationSettings settings = default_operation_settings();
        settings.method = METHOD_POLYNOME;
        settings.hp_xsigma = settings.hp_ysigma = 2.0f;
        settings.tile = tile;
        settings.correction = correction;
        SamplingGenerator generator;
        const CoreStatus status = remove_low_frequencies(settings, plane.values.data(), w, h, nullptr, work, 0.0f,
                                                         1.0f, &generator, ProgressFn{});
        ASSERT_TRUE(status.ok) << status.message;
        for (float v : plane.values) ASSERT_NEAR(v, 0.4f, 1e-5f);
      }
}

}  // namespace
