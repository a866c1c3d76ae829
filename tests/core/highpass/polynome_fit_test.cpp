// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/planes/core_threads.h"

namespace {

double surface_value(const PolynomeFit &fit, double x, double y) {
  double coefficients[POLYNOME_TERM_COUNT];
  polynome_coefficients(fit.p, fit.factors, coefficients);
  return polynome_value(coefficients, x, y);
}

TEST(PolynomeFit, RecoversAKnownSurface) {
  // 0.3 + 0.2x - 0.1y + 0.4xy - 0.3x^2y + 0.25x^3y - 0.15xy^3 + 0.05x^2y^2:
  // within the default degrees 3 / 3, weighted unevenly.
  auto truth = [](double x, double y) {
    return 0.3 + 0.2 * x - 0.1 * y + 0.4 * x * y - 0.3 * x * x * y + 0.25 * x * x * x * y -
           0.15 * x * y * y * y + 0.05 * x * x * y * y;
  };
  std::vector<PolynomeSample> samples;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      const double x = c / 19.0, y = r / 19.0, w = 0.25 + ((r * 7 + c * 3) % 10) / 8.0;
      samples.push_back({x, y, truth(x, y) * w, w});
    }
  PolynomeFit fit;
  const CoreStatus status = fit_polynome(samples.data(), static_cast<uint32_t>(samples.size()), 0.4, 3, 3, &fit);
  ASSERT_TRUE(status.ok) << status.message;
  const double expected[POLYNOME_TERM_COUNT] = {0, 0.25, 0.05, -0.15, 0, 0, -0.3, 0, 0, 0, 0.4, 0, 0.2, -0.1, 0.3};
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
    EXPECT_NEAR(fit.factors[k] * fit.p[k], expected[k], 1e-7) << "term " << k;
  for (double y : {0.0, 0.37, 1.0})
    for (double x : {0.0, 0.61, 1.0}) EXPECT_NEAR(surface_value(fit, x, y), truth(x, y), 1e-9);
}

// The polynomial's iterations start from the constant alone, and a term
// that no sample tells apart moves no residual, so it stays 0 instead of
// going wild: samples on the column x = 0 of a surface in y alone give that
// surface at every x.
TEST(PolynomeFit, TermsTheSamplesCannotTellApartStayZero) {
  auto truth = [](double y) { return 0.4 + 0.2 * y - 0.1 * y * y; };
  std::vector<PolynomeSample> samples;
  for (int r = 0; r < 40; ++r) samples.push_back({0.0, r / 39.0, truth(r / 39.0), 1.0});
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), 40, 0.35, 3, 3, &fit).ok);
  for (double x : {0.0, 0.5, 1.0})
    for (double y : {0.0, 0.3, 1.0}) EXPECT_NEAR(surface_value(fit, x, y), truth(y), 1e-6) << x << ", " << y;
}

TEST(PolynomeFit, TheSameParametersOnAnyNumberOfThreads) {
  // Enough samples for several ranges, and a partial last one; noisy, so the
  // fit takes several iterations and any difference would grow.
  std::vector<PolynomeSample> samples;
  for (int i = 0; i < 5003; ++i) {
    const double x = (i * 37 % 1009) / 1008.0, y = (i * 53 % 997) / 996.0, w = 0.2 + (i % 13) / 15.0;
    const double v = 0.3 + 0.2 * x - 0.1 * y * y + 0.05 * x * x * x + ((i * 31) % 17) / 170.0;
    samples.push_back({x, y, v * w, w});
  }
  PolynomeFit one, seven;
  {
    const ScopedCoreThreadCount single(1);
    ASSERT_TRUE(fit_polynome(samples.data(), static_cast<uint32_t>(samples.size()), 0.4, 3, 2, &one).ok);
  }
  {
    const ScopedCoreThreadCount several(7);
    ASSERT_TRUE(fit_polynome(samples.data(), static_cast<uint32_t>(samples.size()), 0.4, 3, 2, &seven).ok);
  }
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) EXPECT_EQ(one.p[k], seven.p[k]) << "term " << k;
  EXPECT_NE(one.p[POLYNOME_TERM_COUNT - 1], 0.4);  // the fit moved from its start
}

// At the least-squares minimum the residuals are orthogonal to every term's
// column: their cosine, summed in long double, is at the level of rounding
// (below 3e-15 here, where the coefficients reach 18). In a corner of the
// layer the terms are nearly alike, and a single solve of the normal
// equations leaves cosines up to 6e-14.
TEST(PolynomeFit, ResidualsOrthogonalToEveryTerm) {
  std::vector<PolynomeSample> samples;
  for (int i = 0; i < 20011; ++i) {
    const double x = 0.6 + 0.4 * (i * 37 % 1009) / 1008.0, y = 0.6 + 0.4 * (i * 53 % 997) / 996.0;
    const double w = 0.05 + (i % 13) / 13.0;
    const double v = 0.5 + 0.3 * x * y - 0.2 * y * y * y * y + ((i * 31) % 17) / 34.0;
    samples.push_back({x, y, v * w, w});
  }
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), static_cast<uint32_t>(samples.size()), 0.5, 4, 4, &fit).ok);
  long double dot[POLYNOME_TERM_COUNT] = {}, column[POLYNOME_TERM_COUNT] = {}, residuals = 0;
  for (const PolynomeSample &s : samples) {
    double monomials[POLYNOME_TERM_COUNT];
    polynome_monomials(s.x, s.y, monomials);
    long double model = 0;
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) model += static_cast<long double>(fit.p[k]) * monomials[k];
    const long double r = s.value - model * s.weight;
    residuals += r * r;
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) {
      const long double a = static_cast<long double>(monomials[k]) * s.weight;
      dot[k] += a * r;
      column[k] += a * a;
    }
  }
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
    EXPECT_LT(std::fabs(static_cast<double>(dot[k] / std::sqrt(column[k] * residuals))), 6e-15) << "term " << k;
}

// Samples on the line x = 0.3 leave every term in x a multiple of one in y
// alone, up to rounding (0.3 is no power of two): the fit gives the surface
// along the line by the terms in y, and the terms in x, which the samples
// cannot tell from them, keep their start instead of fitting that rounding.
TEST(PolynomeFit, TermsThatAreMultiplesOfOthersKeepTheirStart) {
  auto truth = [](double y) { return 0.4 + 0.2 * y - 0.1 * y * y * y; };
  std::vector<PolynomeSample> samples;
  for (int r = 0; r < 60; ++r) samples.push_back({0.3, r / 59.0, truth(r / 59.0), 1.0});
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), 60, 0.35, 3, 3, &fit).ok);
  for (double y : {0.0, 0.3, 0.77, 1.0}) EXPECT_NEAR(surface_value(fit, 0.3, y), truth(y), 1e-9) << y;
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) {
    if (POLYNOME_X_EXPONENTS[k] > 0) {
      EXPECT_EQ(fit.p[k], 0.0) << "term " << k;
    }
  }
}

TEST(PolynomeFit, ConstantOnlyIsTheSquaredWeightMean) {
  // Degrees 0 / 0 leave p14 = sum w^2 b / sum w^2. Blurred values b with
  // weights w: (0.2, 1) thirteen times, (0.6, 0.5) and (0.9, 0.25) once:
  // (13 * 0.2 + 0.25 * 0.6 + 0.0625 * 0.9) / (13 + 0.25 + 0.0625) = 2.80625 / 13.3125 = 449 / 2130.
  std::vector<PolynomeSample> samples;
  for (int i = 0; i < 13; ++i) samples.push_back({i / 13.0, 1.0 - i / 13.0, 0.2, 1.0});
  samples.push_back({0.5, 0.5, 0.6 * 0.5, 0.5});
  samples.push_back({0.9, 0.1, 0.9 * 0.25, 0.25});
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), 15, 0.5, 0, 0, &fit).ok);
  EXPECT_NEAR(fit.p[14], 449.0 / 2130.0, 1e-10);
  EXPECT_NEAR(surface_value(fit, 0.3, 0.8), 449.0 / 2130.0, 1e-10);
}

TEST(PolynomeFit, StartsFromTheMeanAsTheConstant) {
  // Samples without weight give the solver nothing to move: it keeps the start.
  std::vector<PolynomeSample> samples;
  for (int i = 0; i < 15; ++i) samples.push_back({i / 14.0, 0.5, 0.0, 0.0});
  PolynomeFit fit;
  ASSERT_TRUE(fit_polynome(samples.data(), 15, 0.37, 4, 4, &fit).ok);
  for (int k = 0; k < 14; ++k) EXPECT_EQ(fit.p[k], 0.0) << k;
  EXPECT_EQ(fit.p[14], 0.37);
}

struct TooFewCase {
  uint32_t n;
  const char *message;
};

TEST(PolynomeFit, FewerSamplesThanTermsFailsWithTheSolversMessage) {
  const TooFewCase cases[] = {
      {14, "dlevmar_dif(): cannot solve a problem with fewer measurements [14] than unknowns [15]"},
      {0, "dlevmar_dif(): cannot solve a problem with fewer measurements [0] than unknowns [15]"},
  };
  std::vector<PolynomeSample> samples(15, PolynomeSample{0.5, 0.5, 0.25, 1.0});
  for (const TooFewCase &c : cases) {
    PolynomeFit fit;
    testing::internal::CaptureStderr();
    const CoreStatus status = fit_polynome(samples.data(), c.n, 0.25, 3, 3, &fit);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, c.message);
    EXPECT_EQ(printed, std::string(c.message) + "\n");
  }
  PolynomeFit fit;
  EXPECT_TRUE(fit_polynome(samples.data(), 15, 0.25, 3, 3, &fit).ok);
}

}  // namespace
