// SPDX-License-Identifier: GPL-3.0-or-later
// The certified FFT pass against the direct sums: identical bits over a
// table of sizes, sigmas, masks and contents, every sample whose direct sum
// lies next to a float rounding boundary recomputed, windows without weight
// or value exactly zero, and the FFT's measured error well inside its bound.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/planes/blur_fft_pass.h"
#include "core/planes/blur_kernel.h"
#include "core/planes/blur_pass_choice.h"
#include "core/planes/blur_plane.h"
#include "core/planes/blur_sums.h"
#include "core/planes/blur_window_sums.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"
#include "core/planes/fft_error.h"
#include "core/planes/fft_lines.h"
#include "core/planes/simd_path.h"
#include "first_difference.h"

namespace {

enum class Mask { none, holes, empty, tiny };
enum class Content { photo, dark, denormal, outlier, non_finite, negative };

struct FftCase {
  int width, height;
  float xsigma, ysigma;
};

// Lines shorter and longer than the windows, odd and prime sizes, windows
// far wider than the plane.
const FftCase CASES[] = {
    {1, 1, 2.0f, 2.0f},    {1, 40, 3.0f, 5.0f},     {40, 1, 5.0f, 3.0f},   {7, 5, 30.0f, 30.0f},
    {37, 23, 2.0f, 9.0f},  {37, 23, 64.0f, 16.0f},  {131, 67, 20.0f, 20.0f}, {300, 200, 100.0f, 40.0f},
    {97, 301, 0.1f, 60.0f}, {257, 3, 128.0f, 128.0f}, {400, 5, 1000.0f, 400.0f}, {5, 300, 500.0f, 1000.0f},
};

uint32_t hash(int x, int y) {
  const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
  return h * 2654435761u;
}

float level(Content content, int x, int y, int width, int height) {
  const float fine = static_cast<float>(hash(x, y) >> 8) / 16777216.0f;
  switch (content) {
    case Content::photo: return fine;
    case Content::dark: return fine * 1e-6f;
    case Content::denormal: return fine * 1e-39f;
    case Content::outlier: return x == width / 2 && y == height / 2 ? 3e38f : fine;
    case Content::non_finite:
      if (x == width / 3 && y == height / 3) return NAN;
      if (x == width - 1 && y == 0) return -INFINITY;
      return fine;
    case Content::negative: return fine - 0.5f;
  }
  return fine;
}

// Zero over a block, a row and a column, fractional weights elsewhere; or
// weights of 1e-30 beside zero ones.
float mask_weight(Mask mask, int x, int y, int width, int height) {
  if (mask == Mask::empty) return 0.0f;
  if (y == height / 2 || x == width / 3) return 0.0f;
  if (x >= width / 2 && x < width / 2 + 9 && y < height / 3) return 0.0f;
  if (mask == Mask::tiny) return x % 5 == 0 ? 1e-30f : 0.0f;
  return static_cast<float>((x * 7 + y * 13) % 256) / 255.0f;
}

struct Output {
  std::vector<float> values, weights;
};

Output run_blur(bool fast, const FftCase &c, bool tile, const std::vector<float> &src, const float *weights,
                bool want_weights) {
  const size_t n = src.size();
  Output out{std::vector<float>(n, -1.0f), std::vector<float>(want_weights ? n : 0, -1.0f)};
  std::vector<float> scratch_values(n, -1.0f), scratch_weights(n, -1.0f);
  (fast ? blur_plane : blur_plane_reference)(
      {c.width, c.height, BlurSource(src.data(), weights), BlurScratch(scratch_values.data(), scratch_weights.data()),
       BlurResult(out.values.data(), want_weights ? out.weights.data() : nullptr)},
      {c.xsigma, c.ysigma, tile}, {0.0f, 1.0f, ProgressFn{}}, RowsDone());
  return out;
}

// Every NaN as the one quiet NaN: where two NaNs meet in a sum, which one
// comes out depends on the operands' order, and the direct vector loop
// already differs from the reference there (the blur's callers set
// non-finite samples aside first); every other bit must agree.
std::vector<float> same_nans(std::vector<float> plane) {
  for (float &x : plane)
    if (std::isnan(x)) x = NAN;
  return plane;
}

class BlurFft : public ::testing::Test {
 protected:
  const ScopedCoreThreadCount threads_{configured_core_thread_count()};
  const ScopedSimdPath path_{forced_simd_path()};
  const ScopedBlurPassMethod method_{BlurPassMethod::fft};
};

TEST_F(BlurFft, EqualsReferenceBitForBit) {
  // Fused and unfused sums round apart: both must come out.
  std::vector<SimdPath> paths = {SimdPath::baseline};
  if (simd_path_supported(SimdPath::avx2_fma)) paths.push_back(SimdPath::avx2_fma);
  uint64_t photo_certified = 0, photo_recomputed = 0;
  for (const FftCase &c : CASES)
    for (Content content : {Content::photo, Content::dark, Content::denormal, Content::outlier,
                            Content::non_finite, Content::negative}) {
      const FftBlurCounts before = fft_blur_counts();
      std::vector<float> src(static_cast<size_t>(c.width) * c.height);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          src[static_cast<size_t>(y) * c.width + x] = level(content, x, y, c.width, c.height);
      for (Mask mask : {Mask::none, Mask::holes, Mask::empty, Mask::tiny}) {
        std::vector<float> weights;
        if (mask != Mask::none) {
          weights.resize(src.size());
          for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
              weights[static_cast<size_t>(y) * c.width + x] = mask_weight(mask, x, y, c.width, c.height);
        }
        const float *w = weights.empty() ? nullptr : weights.data();
        for (SimdPath path : paths)
          for (bool tile : {false, true}) {
            ASSERT_TRUE(force_simd_path(path));
            const Output expected = run_blur(false, c, tile, src, w, true);
            for (int threads : {1, 4}) {
              set_core_thread_count(threads);
              SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sigma " << c.xsigma << "/"
                                              << c.ysigma << " content " << static_cast<int>(content) << " mask "
                                              << static_cast<int>(mask) << " path " << simd_path_name(path)
                                              << " tile " << tile << " threads " << threads);
              const Output actual = run_blur(true, c, tile, src, w, true);
              ASSERT_EQ("", first_difference("values", same_nans(expected.values), same_nans(actual.values),
                                             c.width));
              ASSERT_EQ("", first_difference("weights", expected.weights, actual.weights, c.width));
              const Output values_only = run_blur(true, c, tile, src, w, false);
              ASSERT_EQ("", first_difference("values without weights", same_nans(expected.values),
                                             same_nans(values_only.values), c.width));
            }
          }
      }
      const FftBlurCounts after = fft_blur_counts();
      if (content == Content::photo) {
        photo_certified += after.certified - before.certified;
        photo_recomputed += after.recomputed - before.recomputed;
      }
    }
  // On ordinary levels the FFT decides, even beside the masks' holes.
  EXPECT_GT(photo_certified, 20 * photo_recomputed);
}

// The vector loop blur_plane recomputes with, if the path has one.
const BlurSums *vector_sums() {
  return active_simd_path() == SimdPath::scalar ? nullptr : &blur_sums_for(active_simd_path());
}

// A pass along one line of the plane, as blur_plane would set it up.
struct LineSetup {
  std::vector<double> kernel, factors, uniform_sums;
  int r;
};

LineSetup setup_line(int length, float sigma, bool weighted, bool fused) {
  LineSetup s;
  s.r = blur_radius(sigma);
  s.kernel.resize(static_cast<size_t>(2 * s.r + 1));
  make_blur_kernel(s.r, s.kernel.data(), sigma);
  for (int p = 0; p < length; ++p) {
    const int lo = std::max(0, p - s.r), hi = std::min(length - 1, p + s.r);
    s.factors.push_back(static_cast<double>(2 * s.r + 1) / (hi - lo + 1));
    if (!weighted) {
      double sw, sv;
      const float one = 1.0f;
      blur_window_sums(&one, nullptr, p, length, 0, s.kernel.data(), s.r, false, fused, &sw, &sv);
      s.uniform_sums.push_back(sw);
    }
  }
  return s;
}

// The reference's double quotient and weight for output p of a line.
void reference_output(const std::vector<float> &v, const std::vector<float> &m, const LineSetup &s, int p,
                      bool fused, double *quotient, double *weight) {
  double sw, sv;
  blur_window_sums(v.data(), m.empty() ? nullptr : m.data(), p, static_cast<int>(v.size()), 1, s.kernel.data(), s.r,
                   false, fused, &sw, &sv);
  const double fw = s.factors[p] * sw, fv = s.factors[p] * sv;
  *quotient = fw != 0.0 ? fv / fw : fv;
  *weight = fw;
}

// The distance of d from the float rounding boundary `boundary`.
double miss(double d, double boundary) { return std::fabs(d - boundary); }

// The boundary between the float d rounds to and the next float up.
double boundary_above(double d) {
  const float f = static_cast<float>(d);
  return (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2.0;
}

// Moves `sample` ulp by ulp (by secant steps, then one at a time) until the
// reference's output lies within 1e-12 of `boundary`.
bool steer(float *sample, double boundary, const std::function<double()> &output) {
  for (int step = 0; step < 20; ++step) {
    const double here = output();
    if (miss(here, boundary) <= 1e-13) return true;
    const float kept = *sample;
    *sample = std::nextafter(*sample, INFINITY);
    const double slope = output() - here;  // per ulp
    *sample = kept;
    if (slope == 0.0) return false;
    const double ulps = std::round((boundary - here) / slope);
    const float target = *sample + static_cast<float>(ulps) * (std::nextafter(*sample, INFINITY) - *sample);
    if (target == *sample) break;
    *sample = target;
  }
  return miss(output(), boundary) <= 1e-12;
}

TEST_F(BlurFft, OutputsNextToARoundingBoundaryAreRecomputed) {
  // Long lines of levels near 1: the FFT's bound (about 4e-14 times the
  // line's norm) is then above 1e-12, so that an interval of that width
  // around a boundary cannot be certified.
  const int length = 4096;
  const float sigma = 20.0f;
  const bool fused = simd_path_fuses(active_simd_path());
  for (bool weighted : {false, true})
    for (bool steer_weight : {false, true}) {
      if (steer_weight && !weighted) continue;
      SCOPED_TRACE(testing::Message() << "weighted " << weighted << " steering the weight " << steer_weight);
      const LineSetup s = setup_line(length, sigma, weighted, fused);
      std::vector<float> v(length), m(weighted ? length : 0);
      for (int p = 0; p < length; ++p) {
        v[p] = 0.5f + static_cast<float>(hash(p, 7) >> 8) / 33554432.0f;
        if (weighted) m[p] = 0.25f + static_cast<float>(hash(p, 9) >> 8) / 22369621.0f;
      }
      // Disjoint windows, each steered through its outermost sample on the
      // right, whose small tap makes an ulp a tiny step.
      std::vector<int> steered;
      for (int p = s.r; p + s.r < length; p += 2 * s.r + 1) {
        float *sample = steer_weight ? &m[p + s.r] : &v[p + s.r];
        const auto output = [&] {
          double q, w;
          reference_output(v, m, s, p, fused, &q, &w);
          return steer_weight ? w : q;
        };
        if (steer(sample, boundary_above(output()), output)) steered.push_back(p);
      }
      ASSERT_GT(steered.size(), 30u);

      std::vector<float> out_v(length), out_w(length);
      std::vector<SampleOutcome> outcomes(length);
      blur_pass_fft({v.data(), weighted ? m.data() : nullptr, out_v.data(), out_w.data(), 1, length,
                     static_cast<size_t>(length), 1, s.kernel.data(), s.r, false, fused, s.factors.data(),
                     weighted ? nullptr : s.uniform_sums.data(), false, false,
                 vector_sums(), outcomes.data()});
      int certified = 0;
      for (int p = 0; p < length; ++p) {
        double q, w;
        reference_output(v, m, s, p, fused, &q, &w);
        ASSERT_EQ(static_cast<float>(q), out_v[p]) << p;
        ASSERT_EQ(static_cast<float>(w), out_w[p]) << p;
        certified += outcomes[p] == SampleOutcome::certified;
      }
      for (int p : steered) EXPECT_EQ(SampleOutcome::recomputed, outcomes[p]) << "output " << p;
      // Elsewhere the FFT decides.
      EXPECT_GT(certified, length * 9 / 10);
    }
}

TEST_F(BlurFft, WindowsWithoutWeightOrValueAreExactZeros) {
  // Weight 0 over [100, 300), value 0 over [600, 800) with weights: both
  // are +0 by counting, the weight too where there is none.
  const int length = 1000, r = blur_radius(10.0f);
  const bool fused = simd_path_fuses(active_simd_path());
  const LineSetup s = setup_line(length, 10.0f, true, fused);
  std::vector<float> v(length), m(length);
  for (int p = 0; p < length; ++p) {
    v[p] = p >= 600 && p < 800 ? 0.0f : -0.25f - static_cast<float>(hash(p, 3) >> 8) / 33554432.0f;
    m[p] = p >= 100 && p < 300 ? 0.0f : 0.5f;
  }
  std::vector<float> out_v(length, -1.0f), out_w(length, -1.0f);
  std::vector<SampleOutcome> outcomes(length);
  blur_pass_fft({v.data(), m.data(), out_v.data(), out_w.data(), 1, length, static_cast<size_t>(length), 1,
                 s.kernel.data(), s.r, false, fused, s.factors.data(), nullptr, false, false,
                 vector_sums(), outcomes.data()});
  for (int p = 0; p < length; ++p) {
    const bool no_weight = p - r >= 100 && p + r < 300, no_value = p - r >= 600 && p + r < 800;
    if (!no_weight && !no_value) continue;
    SCOPED_TRACE(p);
    uint32_t bits;
    std::memcpy(&bits, &out_v[p], sizeof bits);
    EXPECT_EQ(0u, bits);  // +0, not -0
    EXPECT_EQ(SampleOutcome::exact_zero, outcomes[p]);
    if (no_weight) EXPECT_EQ(0.0f, out_w[p]);
    else EXPECT_GT(out_w[p], 0.0f);
  }
}

TEST_F(BlurFft, AStoppedBlurStopsBetweenBatchesOfLines) {
  // Wanted for the first few checks only: the horizontal pass's batches of
  // 8 rows stop soon after, the vertical pass never starts, and the result
  // is cleared.
  constexpr int WIDTH = 300, HEIGHT = 1200, WANTED_CHECKS = 5;
  set_core_thread_count(2);
  const size_t count = static_cast<size_t>(WIDTH) * HEIGHT;
  std::vector<float> src(count, 0.5f), dest(count, 7.0f), dest_weights(count, 7.0f), sv(count), sw(count);
  std::atomic<int> checks{0};
  const FftBlurCounts before = fft_blur_counts();
  {
    const ScopedStillWanted wanted([&] { return ++checks <= WANTED_CHECKS; });
    blur_plane({WIDTH, HEIGHT, BlurSource(src.data(), nullptr), BlurScratch(sv.data(), sw.data()),
                BlurResult(dest.data(), dest_weights.data())},
               {40.0f, 40.0f}, {0.0f, 1.0f, ProgressFn()});
  }
  const FftBlurCounts after = fft_blur_counts();
  const uint64_t written = after.certified + after.exact_zeros + after.recomputed -
                           (before.certified + before.exact_zeros + before.recomputed);
  // Each check lets at most one batch through, and each worker finishes the one it has.
  EXPECT_LE(written, static_cast<uint64_t>(WANTED_CHECKS + 2) * 8 * WIDTH);
  EXPECT_EQ(dest, std::vector<float>(count, 0.0f));
  EXPECT_EQ(dest_weights, std::vector<float>(count, 0.0f));
}

TEST(FftBound, MeasuredErrorStaysFarBelowTheBound) {
  // The library's convolution against one in long double: the bound's FFT
  // term must hold with a wide margin at every length and radius, lines of
  // mixed sign and of outliers alike.
  std::mt19937 random(31);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double worst = 0.0;
  for (int length : {5, 100, 1000, 4000})
    for (float sigma : {1.0f, 20.0f, 300.0f}) {
      const int r = blur_radius(sigma), reach = std::min(r, length - 1);
      const int n = fast_fft_length(length + reach);
      std::vector<double> kernel(static_cast<size_t>(2 * r + 1));
      make_blur_kernel(r, kernel.data(), sigma);
      double spectrum_error;
      const std::vector<double> spectrum = kernel_spectrum(kernel.data() + (r - reach), reach, n, &spectrum_error);
      const double c = convolution_error_factor(n, spectrum_error);
      const FftLines &plans = FftLines::get(n, 1);
      AlignedDoubles line = aligned_doubles(n);
      AlignedComplex spectra = aligned_complex(n / 2 + 1);
      for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> a(length);
        long double squares = 0.0L;
        for (double &x : a) {
          x = uniform(random) * (trial % 4 == 0 ? 1e6 : 1.0);
          squares += static_cast<long double>(x) * x;
        }
        std::fill(line.get(), line.get() + n, 0.0);
        std::copy(a.begin(), a.end(), line.get());
        plans.forward(line.get(), spectra.get());
        for (int j = 0; j <= n / 2; ++j) spectra[j] *= spectrum[j];
        plans.backward(spectra.get(), line.get());
        const long double bound = c * std::sqrt(squares);
        for (int p = 0; p < length; ++p) {
          long double exact = 0.0L;
          for (int d = -reach; d <= reach; ++d)
            if (p + d >= 0 && p + d < length) exact += static_cast<long double>(kernel[r + d]) * a[p + d];
          worst = std::max(worst, static_cast<double>(std::fabs(line[p] - exact) / bound));
        }
      }
    }
  std::printf("largest error: %.4f of the bound\n", worst);
  EXPECT_LT(worst, 0.1);
  EXPECT_GT(worst, 0.0);  // the comparison saw the FFT's rounding at all
}

}  // namespace
