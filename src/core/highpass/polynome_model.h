// SPDX-License-Identifier: GPL-3.0-or-later
// The polynomial surface of total degree at most 4 in x and y (both 0..1
// across the layer), and the model function the least-squares fit evaluates.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int POLYNOME_TERM_COUNT = 15;

// Term k is x^POLYNOME_X_EXPONENTS[k] * y^POLYNOME_Y_EXPONENTS[k], ordered by
// falling total degree, then falling x exponent; term 14 is the constant.
extern const uint32_t POLYNOME_X_EXPONENTS[POLYNOME_TERM_COUNT];
extern const uint32_t POLYNOME_Y_EXPONENTS[POLYNOME_TERM_COUNT];

struct PolynomeSample {
  double x;
  double y;
  double value;   // blurred value times blurred weight
  double weight;  // blurred weight
};
static_assert(sizeof(PolynomeSample) == 32, "a sample is four doubles");

struct PolynomeModel {
  const PolynomeSample *samples;
  double factors[POLYNOME_TERM_COUNT];
};

// factors[k] = 1 when term k's exponents are within the degrees, else 0.
void polynome_enable_factors(uint32_t degree_x, uint32_t degree_y,
                             double factors[POLYNOME_TERM_COUNT]);

// coefficients[k] = factors[k] * p[k]: the surface's effective coefficients.
void polynome_coefficients(const double *p, const double factors[POLYNOME_TERM_COUNT],
                           double coefficients[POLYNOME_TERM_COUNT]);

// monomials[k] = x^ik * y^jk, with the powers built by repeated
// multiplication.
void polynome_monomials(double x, double y, double monomials[POLYNOME_TERM_COUNT]);

// Sum over k, in order from 0.0, of coefficients[k] * monomials[k]. Fit and
// subtraction both evaluate through this; the fit may keep the monomials of
// its samples and add the same products in the same order.
double polynome_value(const double coefficients[POLYNOME_TERM_COUNT], double x, double y);

// hx[i] = P(x_i, y_i) * weight_i for each of the n samples of `adata`
// (a PolynomeModel). `m` is the number of parameters and is not read.
void polynome_model(const double *p, double *hx, int m, int n, void *adata);
