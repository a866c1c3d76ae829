// SPDX-License-Identifier: GPL-3.0-or-later
// The fast blur against the scalar reference: identical bits for every
// thread count and instruction set, at borders, for tiny and odd sizes and
// for windows wider than the plane, on a tile too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/planes/blur_plane.h"
#include "core/planes/core_threads.h"
#include "core/planes/plane.h"
#include "core/planes/simd_path.h"
#include "first_difference.h"

namespace {

enum class Mask { none, holes, empty };

struct BlurCase {
  int width, height;
  float xsigma, ysigma;
};

// Sizes from one pixel up, both sides odd, windows from 1 tap to far wider
// than the plane, and planes large enough to be split into several buffers
// and strips per pass.
const BlurCase CASES[] = {
    {1, 1, 2.0f, 2.0f},     {1, 1, 0.1f, 0.1f},     {1, 29, 2.0f, 3.0f},
    {29, 1, 3.0f, 2.0f},    {2, 3, 0.1f, 16.0f},    {17, 16, 2.9f, 2.9f},
    {37, 23, 2.0f, 2.0f},   {37, 23, 64.0f, 16.0f}, {37, 23, 128.0f, 128.0f},
    {130, 70, 2.0f, 16.0f}, {130, 70, 16.0f, 2.0f}, {130, 70, 64.0f, 64.0f},
    {33, 600, 1.0f, 40.0f}, {2100, 3, 30.0f, 1.0f}, {2070, 530, 2.0f, 2.0f},
    {5, 2100, 1.0f, 30.0f},
};

// Deterministic levels with fine detail in every bit of the mantissa.
float level(int x, int y) {
  const uint32_t h =
      (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
  return static_cast<float>((h * 2654435761u) >> 8) / 16777216.0f;
}

// Zero over a block, a row and a column, fractional weights elsewhere.
float mask_weight(Mask mask, int x, int y, int width, int height) {
  if (mask == Mask::empty) return 0.0f;
  if (y == height / 2 || x == width / 3) return 0.0f;
  if (x >= width / 2 && x < width / 2 + 9 && y < height / 3) return 0.0f;
  return static_cast<float>((x * 7 + y * 13) % 256) / 255.0f;
}

struct Output {
  std::vector<float> values, weights;
  // The planes as they stood when their rows were handed on, and whether
  // the hand-overs came in order and covered every row once.
  std::vector<float> handed_values, handed_weights;
  bool handed_in_order = true;
};

Output run_blur(bool fast, const BlurCase &c, bool tile, const std::vector<float> &src, const float *weights,
                bool want_weights) {
  const size_t n = src.size();
  Output out{std::vector<float>(n, -1.0f), std::vector<float>(want_weights ? n : 0, -1.0f),
             std::vector<float>(n, -1.0f), std::vector<float>(want_weights ? n : 0, -1.0f)};
  std::vector<float> scratch_values(n, -1.0f), scratch_weights(n, -1.0f);
  int next_row = 0;
  const RowsDone hand_over = [&](int first, int end) {
    out.handed_in_order &= first == next_row && end > first && end <= c.height;
    next_row = end;
    const size_t from = static_cast<size_t>(first) * c.width, to = static_cast<size_t>(end) * c.width;
    std::copy(out.values.begin() + from, out.values.begin() + to, out.handed_values.begin() + from);
    if (want_weights)
      std::copy(out.weights.begin() + from, out.weights.begin() + to, out.handed_weights.begin() + from);
  };
  auto blur = fast ? blur_plane : blur_plane_reference;
  blur({c.width, c.height, BlurSource(src.data(), weights), BlurScratch(scratch_values.data(), scratch_weights.data()),
        BlurResult(out.values.data(), want_weights ? out.weights.data() : nullptr)},
       {c.xsigma, c.ysigma, tile}, {0.0f, 1.0f, ProgressFn{}}, hand_over);
  out.handed_in_order &= next_row == c.height;
  return out;
}


// Each test may set the thread count and path; they are put back when it ends.
class BlurExactness : public ::testing::Test {
 protected:
  const ScopedCoreThreadCount threads_{configured_core_thread_count()};
  const ScopedSimdPath path_{forced_simd_path()};
};

TEST_F(BlurExactness, FastPathEqualsReferenceBitForBit) {
  std::vector<SimdPath> paths = {SimdPath::baseline};
  for (SimdPath path : {SimdPath::avx2, SimdPath::avx2_fma, SimdPath::avx512}) {
    if (simd_path_supported(path))
      paths.push_back(path);
    else
      std::printf("this processor has no %s; that path is not compared\n", simd_path_name(path));
  }

  for (const BlurCase &c : CASES) {
    std::vector<float> src(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) src[static_cast<size_t>(y) * c.width + x] = level(x, y);

    for (Mask mask : {Mask::none, Mask::holes, Mask::empty}) {
      std::vector<float> weights;
      if (mask != Mask::none) {
        weights.resize(src.size());
        for (int y = 0; y < c.height; ++y)
          for (int x = 0; x < c.width; ++x)
            weights[static_cast<size_t>(y) * c.width + x] =
                mask_weight(mask, x, y, c.width, c.height);
      }
      const float *w = weights.empty() ? nullptr : weights.data();

      for (SimdPath path : paths)
      for (bool tile : {false, true}) {
        ASSERT_TRUE(force_simd_path(path));
        // The reference fuses as the path does.
        const Output expected = run_blur(false, c, tile, src, w, true);
        for (int threads : {1, 2, 3, 7}) {
          set_core_thread_count(threads);
          SCOPED_TRACE(testing::Message()
                       << c.width << "x" << c.height << " sigma " << c.xsigma << "/" << c.ysigma
                       << " mask " << static_cast<int>(mask) << " path "
                       << simd_path_name(path) << " tile " << tile << " threads " << threads);
          const Output actual = run_blur(true, c, tile, src, w, true);
          ASSERT_EQ("", first_difference("values", expected.values, actual.values, c.width));
          ASSERT_EQ("", first_difference("weights", expected.weights, actual.weights, c.width));
          // Rows handed on early must already have been final.
          ASSERT_TRUE(actual.handed_in_order);
          ASSERT_EQ("", first_difference("values handed on", expected.values, actual.handed_values, c.width));
          ASSERT_EQ("", first_difference("weights handed on", expected.weights, actual.handed_weights, c.width));
          // Without a weight destination the values must not change either.
          const Output values_only = run_blur(true, c, tile, src, w, false);
          ASSERT_EQ("", first_difference("values without weights", expected.values,
                                         values_only.values, c.width));
        }
      }
    }
  }
}

TEST_F(BlurExactness, NonFiniteLevelsSpreadAsInTheReference) {
  // Padding must not turn into NaN next to an infinite level, nor hide one;
  // on a tile they reach across the edges.
  const BlurCase c{40, 30, 2.0f, 3.0f};
  std::vector<float> src(static_cast<size_t>(c.width) * c.height, 0.25f);
  src[0] = INFINITY;
  src[5 * c.width + 39] = NAN;
  src[29 * c.width + 20] = -INFINITY;
  set_core_thread_count(3);
  for (bool tile : {false, true}) {
    SCOPED_TRACE(tile);
    const Output expected = run_blur(false, c, tile, src, nullptr, true);
    const Output actual = run_blur(true, c, tile, src, nullptr, true);
    EXPECT_EQ("", first_difference("values", expected.values, actual.values, c.width));
    EXPECT_EQ("", first_difference("weights", expected.weights, actual.weights, c.width));
  }
}

TEST_F(BlurExactness, ProgressComesTwiceFromTheCallingThread) {
  set_core_thread_count(7);
  const BlurCase c{300, 200, 16.0f, 16.0f};
  std::vector<float> src(static_cast<size_t>(c.width) * c.height, 0.5f), dest(src.size()),
      scratch_values(src.size()), scratch_weights(src.size());
  std::vector<double> positions;
  const std::thread::id caller = std::this_thread::get_id();
  bool foreign_thread = false;
  blur_plane({c.width, c.height, BlurSource(src.data(), nullptr),
              BlurScratch(scratch_values.data(), scratch_weights.data()), BlurResult(dest.data(), nullptr)},
             {c.xsigma, c.ysigma}, {0.25f, 0.75f, [&](double p) {
                                      positions.push_back(p);
                                      foreign_thread |= std::this_thread::get_id() != caller;
                                    }});
  EXPECT_EQ(positions, (std::vector<double>{0.5, 0.75}));
  EXPECT_FALSE(foreign_thread);
}

}  // namespace
