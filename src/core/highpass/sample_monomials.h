// SPDX-License-Identifier: GPL-3.0-or-later
// The fit's samples laid out for evaluating the model fast: each sample's
// monomials kept, and the samples running in the inner loop.
#pragma once

#include <cstddef>
#include <vector>

#include "core/highpass/polynome_model.h"

struct SampleMonomials {
  size_t n = 0;
  std::vector<double> monomials;  // term k of sample i at k * n + i
  std::vector<double> weights;
};

void prepare_sample_monomials(const PolynomeSample *samples, size_t n, SampleMonomials *out);

// out[i - first] = P(x_i, y_i) * weight_i for samples first .. end - 1. Each
// value adds the products coefficient * monomial in the order of
// polynome_value, so it is polynome_model's value bit for bit.
void model_range(const double *coefficients, const SampleMonomials &samples, size_t first, size_t end,
                 double *out);
