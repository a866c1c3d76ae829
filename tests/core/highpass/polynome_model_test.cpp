// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_model.h"
#include "core/highpass/sample_monomials.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Checks the 15-term polynomial from its single terms up to the weighted model the solver
// evaluates. A parameter's index fixes its exponents everywhere: the degrees turn into factors of
// 0 or 1, factors and parameters combine into coefficients, and the surface they give is
// multiplied by each sample's weight. A plain evaluation, sample by sample, serves as the
// reference for the one that works on prepared ranges.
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

// A term is enabled when neither exponent exceeds the degree of its axis. With degrees 4 / 1, x^3
// y (term 1) stays and x^2 y^2 (term 2) goes. Degrees above 4 add nothing, as no term has a higher
// exponent.
TEST(PolynomeModel, EnableFactorsFollowTheDegrees) {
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
  // The model points at the samples, which must outlive it, and its factors are all 0 until the
  // next call sets them.
  PolynomeModel model{samples, {}};
  polynome_enable_factors(1, 1, model.factors);
  // p: x^4 (disabled) 100, xy 4, x 2, y -1, constant 0.5.
  double p[POLYNOME_TERM_COUNT] = {};
  // Were this term not disabled, it would add 100 * 0.0625 * 2 = 12.5 to the first result, which
  // should be 1.75 * 2 = 3.5.
  p[0] = 100.0;
  p[10] = 4.0;
  p[12] = 2.0;
  p[13] = -1.0;
  p[14] = 0.5;
  double hx[2];
  polynome_model(p, hx, POLYNOME_TERM_COUNT, 2, &model);
  EXPECT_DOUBLE_EQ(hx[0], (4 * 0.125 + 2 * 0.5 - 0.25 + 0.5) * 2.0);
  EXPECT_DOUBLE_EQ(hx[1], (4 + 2 - 1 + 0.5) * 0.5);
}

// The fit evaluates through model_range; polynome_model is its plain
// reference, sample by sample. Every block size and tail must match bit for bit.
TEST(PolynomeModel, FastRangesGiveTheReferenceBitForBit) {
  for (size_t n : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{1031}}) {
    std::vector<PolynomeSample> samples(n);
    for (size_t i = 0; i < n; ++i)
      samples[i] = {(i * 37 % 101) / 100.0, (i * 53 % 97) / 96.0, 0.0, 0.1 + (i % 13) / 7.0};
    PolynomeModel model{samples.data(), {}};
    polynome_enable_factors(3, 2, model.factors);
    double p[POLYNOME_TERM_COUNT];
    // Values that are not exact in binary make the result depend on the order of additions, so a
    // different order is likely to show.
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) p[k] = 0.37 * k - 1.9 + 1.0 / (k + 3);
    std::vector<double> expected(n), actual(n);
    polynome_model(p, expected.data(), POLYNOME_TERM_COUNT, static_cast<int>(n), &model);

    double coefficients[POLYNOME_TERM_COUNT];
    polynome_coefficients(p, model.factors, coefficients);
    SampleMonomials monomials;
    prepare_sample_monomials(samples.data(), n, &monomials);
    // Two ranges, the first ending inside a block, as the threads split them.
    const size_t split = n / 3;
    // With n = 1 the split is 0 and this range is empty. Output starts at the given pointer, not
    // at the range's first index, hence the offset in the second call.
    model_range(coefficients, monomials, 0, split, actual.data());
    model_range(coefficients, monomials, split, n, actual.data() + split);
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(0, std::memcmp(&expected[i], &actual[i], sizeof(double)))
          << "sample " << i << " of " << n << ": " << expected[i] << " and " << actual[i];
  }
}

}  // namespace
