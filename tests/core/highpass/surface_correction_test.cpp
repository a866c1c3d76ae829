// SPDX-License-Identifier: GPL-3.0-or-later
// The Polynome corrects each level by the fitted surface exactly as
// polynome_value evaluates it, so that the fit and the correction read one
// surface: the removal's levels, worked from the public steps one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/highpass/low_frequency_removal.h"
#include "core/highpass/polynome_fit.h"
#include "core/highpass/polynome_sampling.h"
#include "core/planes/plane.h"

namespace {

// Runs the whole removal on a synthetic plane, then repeats its blur, sampling and fit on a saved
// copy of the levels and compares the two results bit for bit. The blur has to come first, since
// its values and weights feed the sampling and its sum and valid count give the mean that the fit
// takes. Both runs start with a newly constructed generator, which the exact match relies on.
constexpr int W = 37, H = 23;  // rows of an odd width

TEST(SurfaceCorrection, EachLevelLosesTheSurfaceThatPolynomeValueGives) {
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_POLYNOME;
  settings.hp_xsigma = settings.hp_ysigma = 2.0f;
  settings.degree_x = 3;
  settings.degree_y = 2;
  settings.nsamples = 300;
  Plane plane = make_plane(W, H);
  for (int i = 0; i < W * H; ++i)
    plane.values[i] = static_cast<float>(0.4 + 0.3 * std::sin(i * 0.37) * std::cos((i % W) * 0.11));
  // Saved before the removal, which overwrites plane.values with the corrected levels.
  const std::vector<float> levels = plane.values;

  Plane work[4] = {make_plane(W, H), make_plane(W, H), make_plane(W, H), make_plane(W, H)};
  float *const planes[4] = {work[0].values.data(), work[1].values.data(), work[2].values.data(),
                            work[3].values.data()};
  SamplingGenerator generator;
  ASSERT_TRUE(remove_low_frequencies(settings, plane.values.data(), W, H, nullptr, planes, 0.0f, 1.0f, &generator,
                                     ProgressFn(), false)
                  .ok);

  ChannelBlur blur;
  ASSERT_TRUE(blur_channel(settings, levels.data(), W, H, nullptr, BlurScratch(planes[0], planes[1]),
                           BlurResult(planes[2], planes[3]), {0.0f, 1.0f, ProgressFn()}, nullptr, &blur)
                  .ok);
  const double mean = blur.sum / static_cast<double>(blur.valid);
  // The first generator has already been drawn from; continuing with it would pick other samples
  // and so fit another surface.
  SamplingGenerator fresh;
  std::vector<PolynomeSample> samples(settings.nsamples);
  draw_polynome_samples(blur.values, blur.weights, W, H, &fresh, samples.data(), settings.nsamples);
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), settings.nsamples, mean, settings.degree_x, settings.degree_y, &fit).ok);
  double coefficients[POLYNOME_TERM_COUNT];
  polynome_coefficients(fit.p, fit.factors, coefficients);
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const size_t i = static_cast<size_t>(r) * W + c;
      const double surface = polynome_value(coefficients, normalised_coordinate(c, W), normalised_coordinate(r, H));
      // The order and the single rounding to float at the end matter: adding the mean first, or
      // subtracting in float, could change the last bit.
      const float expected = static_cast<float>((levels[i] - surface) + mean);
      // Compares bits with no tolerance, so even 0.0 against -0.0 would fail.
      ASSERT_EQ(std::memcmp(&expected, &plane.values[i], sizeof(float)), 0) << "column " << c << ", row " << r;
    }
}

}  // namespace
