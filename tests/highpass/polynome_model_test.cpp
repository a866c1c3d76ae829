/*
 * Pins the order of the polynomial terms, the degree rule that switches them on, and the weighted
 * sum built from both. Terms run from total degree 4 down to 0, and within each degree the power
 * moves from x to y; coefficients and factors share these indices.
 */
#include "highpass/polynome_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

TEST(PolynomeModel, TermsInParameterOrder) {
  // Each term alone at x = 2, y = 3: 2^ik * 3^jk.
  const double expected[POLYNOME_TERM_COUNT] = {16, 24, 36, 54, 81, 8, 12, 18, 27, 4, 6, 9, 2, 3, 1};
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) {
    double coefficients[POLYNOME_TERM_COUNT] = {};
    coefficients[k] = 1.0;
    EXPECT_EQ(polynome_value(coefficients, 2.0, 3.0), expected[k]) << "term " << k;
  }
}

struct FactorCase {
  uint32_t degree_x;
  uint32_t degree_y;
  std::set<int> enabled;
};

TEST(PolynomeModel, EnableFactorsFollowTheDegrees) {
  // As an unsigned number this exceeds every exponent, so it limits nothing.
  const uint32_t all = static_cast<uint32_t>(-1);  // a degree parameter of -1
  const FactorCase cases[] = {
      {3, 3, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},  // all but x^4 and y^4
      {4, 1, {0, 1, 5, 6, 9, 10, 12, 13, 14}},
      {0, 0, {14}},
      {all, 0, {0, 5, 9, 12, 14}},
      {0, all, {4, 8, 11, 13, 14}},
      {all, all, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {7, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const FactorCase &c : cases) {
    double factors[POLYNOME_TERM_COUNT];
    polynome_enable_factors(c.degree_x, c.degree_y, factors);
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
      EXPECT_EQ(factors[k], c.enabled.count(k) ? 1.0 : 0.0)
          << "degrees " << c.degree_x << "/" << c.degree_y << ", term " << k;
  }
}

TEST(PolynomeModel, ModelIsTheEnabledSurfaceTimesTheWeight) {
  PolynomeSample samples[2] = {{0.5, 0.25, 0.0, 2.0}, {1.0, 1.0, 0.0, 0.5}};
  PolynomeModel model{samples, {}};
  polynome_enable_factors(1, 1, model.factors);
  // p: x^4 (disabled) 100, xy 4, x 2, y -1, constant 0.5.
  double p[POLYNOME_TERM_COUNT] = {};
  p[0] = 100.0;
  p[10] = 4.0;
  p[12] = 2.0;
  p[13] = -1.0;
  p[14] = 0.5;
  double hx[2];
  polynome_model(p, hx, POLYNOME_TERM_COUNT, 2, &model);
  // xy is 0.125, so the sum is 0.5 + 1 - 0.25 + 0.5 = 1.75, and the weight 2 makes it 3.5. An
  // enabled x^4 would add 6.25 before weighting.
  EXPECT_DOUBLE_EQ(hx[0], (4 * 0.125 + 2 * 0.5 - 0.25 + 0.5) * 2.0);
  EXPECT_DOUBLE_EQ(hx[1], (4 + 2 - 1 + 0.5) * 0.5);
}

}  // namespace
