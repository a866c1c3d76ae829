// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/sample_monomials.h"

// Trades memory for speed: the powers of each sample are computed once here, and model_range then
// evaluates ranges of samples for any new coefficients. Monomials are grouped by term so that
// neighbouring samples lie side by side in the inner loop, with n as the stride between terms.
void prepare_sample_monomials(const PolynomeSample *samples, size_t n, SampleMonomials *out) {
  out->n = n;
  out->monomials.resize(n * POLYNOME_TERM_COUNT);
  out->weights.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double monomials[POLYNOME_TERM_COUNT];
    polynome_monomials(samples[i].x, samples[i].y, monomials);
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) out->monomials[k * n + i] = monomials[k];
    out->weights[i] = samples[i].weight;
  }
}

void model_range(const double *coefficients, const SampleMonomials &samples, size_t first, size_t end,
                 double *out) {
  const size_t n = samples.n;
  const double *monomials = samples.monomials.data();
  // Blocks of samples, whose sums stay in registers across the terms.
  constexpr size_t BLOCK = 8;
  size_t i = first;
  for (; i + BLOCK <= end; i += BLOCK) {
    double sum[BLOCK] = {};
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
      for (size_t j = 0; j < BLOCK; ++j) sum[j] += coefficients[k] * monomials[k * n + i + j];
    for (size_t j = 0; j < BLOCK; ++j) out[i + j - first] = sum[j] * samples.weights[i + j];
  }
  // Takes the up to 7 samples left over: a range of 452 runs 56 blocks and leaves 4, summed in the
  // same term order as the blocks.
  for (; i < end; ++i) {
    double sum = 0.0;
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) sum += coefficients[k] * monomials[k * n + i];
    out[i - first] = sum * samples.weights[i];
  }
}
