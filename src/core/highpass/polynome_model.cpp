// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_model.h"

// Turns a parameter vector into surface values: the degrees become factors of 1 or 0, the factors
// turn parameters into coefficients, and these are summed against a point's monomials. Entry k of
// both exponent tables defines term k for all of these steps, and the table order also fixes the
// order of the sum and so its rounding.
const uint32_t POLYNOME_X_EXPONENTS[POLYNOME_TERM_COUNT] = {4, 3, 2, 1, 0, 3, 2, 1, 0, 2, 1, 0, 1, 0, 0};
const uint32_t POLYNOME_Y_EXPONENTS[POLYNOME_TERM_COUNT] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 0, 1, 2, 0, 1, 0};

void polynome_enable_factors(uint32_t degree_x, uint32_t degree_y,
                             double factors[POLYNOME_TERM_COUNT]) {
  // Each degree caps its own axis only: degrees 1 and 1 keep xy, x, y and the constant (terms 10,
  // 12, 13 and 14).
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
    factors[k] = (POLYNOME_X_EXPONENTS[k] <= degree_x && POLYNOME_Y_EXPONENTS[k] <= degree_y) ? 1.0 : 0.0;
}

void polynome_coefficients(const double *p, const double factors[POLYNOME_TERM_COUNT],
                           double coefficients[POLYNOME_TERM_COUNT]) {
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) coefficients[k] = factors[k] * p[k];
}

void polynome_monomials(double x, double y, double monomials[POLYNOME_TERM_COUNT]) {
  double xp[5], yp[5];
  xp[0] = yp[0] = 1.0;
  for (int i = 1; i < 5; ++i) {
    xp[i] = xp[i - 1] * x;
    yp[i] = yp[i - 1] * y;
  }
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
    monomials[k] = xp[POLYNOME_X_EXPONENTS[k]] * yp[POLYNOME_Y_EXPONENTS[k]];
}

double polynome_value(const double coefficients[POLYNOME_TERM_COUNT], double x, double y) {
  double monomials[POLYNOME_TERM_COUNT];
  polynome_monomials(x, y, monomials);
  double sum = 0.0;
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) sum += coefficients[k] * monomials[k];
  return sum;
}

void polynome_model(const double *p, double *hx, int /*m*/, int n, void *adata) {
  const auto *model = static_cast<const PolynomeModel *>(adata);
  double coefficients[POLYNOME_TERM_COUNT];
  polynome_coefficients(p, model->factors, coefficients);
  for (int i = 0; i < n; ++i) {
    const PolynomeSample &s = model->samples[i];
    // A sample's value already contains its weight, so the surface is multiplied by it too before
    // the two can be compared.
    hx[i] = polynome_value(coefficients, s.x, s.y) * s.weight;
  }
}
