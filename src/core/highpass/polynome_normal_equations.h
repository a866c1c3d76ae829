// SPDX-License-Identifier: GPL-3.0-or-later
// The sums of the Polynome's least-squares problem over its samples: the
// design matrix A (row i: the terms' monomials of sample i times its weight)
// enters only as A^T A and A^T r, so a fit needs no n-by-terms matrix.
#pragma once

#include <cstddef>

#include "core/highpass/polynome_model.h"
#include "core/highpass/sample_monomials.h"

// Sums over fixed ranges of samples, added in range order, so that any number
// of threads gives the same bits.
constexpr size_t POLYNOME_SUM_RANGE = 1024;

// gram[a][b] = sum over samples of A_ia * A_ib, for every pair of terms.
void polynome_gram(const SampleMonomials &samples, double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT]);

// gradient[k] = sum of A_ik * r_i over the residuals r_i = value_i -
// P(x_i, y_i) * weight_i of the surface with `coefficients`, evaluated as
// model_range does.
void polynome_residual_gradient(const SampleMonomials &samples, const double *values,
                                  const double coefficients[POLYNOME_TERM_COUNT],
                                  double gradient[POLYNOME_TERM_COUNT]);
