// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/periodic_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

double surface_value(const PeriodicSurface &surface, double x, double y) {
  double x_waves[PERIODIC_WAVES], y_waves[PERIODIC_WAVES], row[PERIODIC_WAVES];
  periodic_waves(x, x_waves);
  periodic_waves(y, y_waves);
  periodic_row(surface, y_waves, row);
  return periodic_row_value(row, x_waves);
}

struct TermCase {
  uint32_t degree_x, degree_y;
  int terms;
};

TEST(PeriodicSurface, TheDegreesChooseTheTermsUpToATotalOrderOfFour) {
  // Order 0 has one wave, every other order two (cos and sin); a product of
  // orders i and j counts 1, 2 or 4 terms.
  const TermCase cases[] = {
      {0, 0, 1},
      {1, 0, 3},
      {0, 2, 5},
      {1, 1, 9},           // 1 + 2 + 2 + 4
      {3, 3, 37},          // 1 + 6 + 6 + 6 products of four
      {4, 4, 41},          // 1 + 8 + 8 + 6 products of four
      {7, 0, 9},           // above 4 counts as 4
      {4294967295u, 4294967295u, 41},  // -1 from a script
  };
  for (const TermCase &c : cases)
    EXPECT_EQ(periodic_terms(c.degree_x, c.degree_y).count, c.terms) << c.degree_x << ", " << c.degree_y;
}

TEST(PeriodicFit, RecoversAKnownSurface) {
  const auto truth = [](double x, double y) {
    const double a = 2 * M_PI * x, b = 2 * M_PI * y;
    return 0.5 + 0.1 * std::cos(a) - 0.05 * std::sin(2 * b) + 0.02 * std::cos(a) * std::sin(b) +
           0.03 * std::sin(3 * a) * std::cos(b);
  };
  std::vector<PolynomeSample> samples;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 24; ++c) {
      const double x = c / 24.0, y = r / 20.0, w = 0.25 + ((r * 7 + c * 3) % 10) / 8.0;
      samples.push_back({x, y, truth(x, y) * w, w});
    }
  PeriodicSurface surface;
  const CoreStatus status =
      fit_periodic_surface(samples.data(), static_cast<uint32_t>(samples.size()), 3, 3, &surface);
  ASSERT_TRUE(status.ok) << status.message;
  for (double y : {0.0, 0.37, 0.99})
    for (double x : {0.0, 0.61, 0.99}) EXPECT_NEAR(surface_value(surface, x, y), truth(x, y), 1e-9);
}

TEST(PeriodicFit, WeighsEachSampleByItsSquaredWeight) {
  // The constant alone, as the polynomial's: B = 0 at weight 1 and B = 1 at
  // weight 1/2 give (1 * 0 + 1/4 * 1) / (1 + 1/4) = 0.2.
  const std::vector<PolynomeSample> samples = {{0.1, 0.2, 0.0, 1.0}, {0.7, 0.4, 0.5, 0.5}};
  PeriodicSurface surface;
  ASSERT_TRUE(fit_periodic_surface(samples.data(), 2, 0, 0, &surface).ok);
  EXPECT_NEAR(surface_value(surface, 0.3, 0.8), 0.2, 1e-12);
}

TEST(PeriodicFit, FewerSamplesThanTermsFail) {
  // Eight columns apart, so that the count alone decides.
  std::vector<PolynomeSample> samples;
  for (int i = 0; i < 8; ++i) samples.push_back({i / 8.0, 0.5, 0.25, 0.5});
  PeriodicSurface surface;
  EXPECT_FALSE(fit_periodic_surface(samples.data(), 8, 1, 1, &surface).ok);  // 9 terms
  EXPECT_TRUE(fit_periodic_surface(samples.data(), 8, 1, 0, &surface).ok);   // 3 terms
}

// Samples on one column of a surface that changes along y only: the y
// terms are determined, the x terms are not.
std::vector<PolynomeSample> one_column_samples(double (*truth)(double y), double x) {
  std::vector<PolynomeSample> samples;
  for (int r = 0; r < 40; ++r) samples.push_back({x, r / 40.0, truth(r / 40.0), 1.0});
  return samples;
}

double wave_in_y(double y) { return 0.5 + 0.1 * std::cos(2 * M_PI * y); }

TEST(PeriodicFit, SamplesThatCannotTellTheTermsApartFail) {
  const std::vector<PolynomeSample> samples = one_column_samples(wave_in_y, 0.0);
  PeriodicSurface surface;
  const CoreStatus undetermined = fit_periodic_surface(samples.data(), 40, 3, 3, &surface);
  EXPECT_FALSE(undetermined.ok);
  EXPECT_NE(undetermined.message.find("cannot tell its 37 terms apart"), std::string::npos) << undetermined.message;
  // Without x waves every term is determined, and the fit holds everywhere.
  ASSERT_TRUE(fit_periodic_surface(samples.data(), 40, 0, 3, &surface).ok);
  for (double x : {0.0, 0.5, 0.9}) EXPECT_NEAR(surface_value(surface, x, 0.3), wave_in_y(0.3), 1e-9);
}

struct SizeCase {
  uint32_t degree;
  int size;
  uint32_t order;
};

TEST(PeriodicFit, ALayerTooSmallForTheDegreesGetsTheOrdersItsSamplesDetermine) {
  // Every column but the last is drawn, and order d takes 2d + 1 of them.
  const SizeCase cases[] = {{3, 8, 3}, {3, 7, 2}, {3, 6, 2}, {3, 5, 1}, {3, 3, 0}, {3, 2, 0}, {3, 1, 0},
                            {4, 100, 4}, {1, 4, 1}, {0, 50, 0}, {4294967295u, 6, 2}};
  for (const SizeCase &c : cases)
    EXPECT_EQ(periodic_degree_for(c.degree, c.size), c.order) << c.degree << " on " << c.size << " pixels";
}

}  // namespace
