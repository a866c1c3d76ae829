// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic that the reference and the fast path share, so that both
// round alike: the multiply-add of a tap and the last step of each pass.
#pragma once

#include <cmath>

// k * x + sum, in one rounding where the path fuses multiply-adds.
inline double blur_multiply_add(double k, double x, double sum, bool fused) {
  return fused ? std::fma(k, x, sum) : k * x + sum;
}

// Border pixels see fewer taps; f = (2r + 1) / n scales their sums back up
// by the number of taps cut off, so the weights near a border exceed 1 a
// little. `weight` may be null.
inline void store_average(double sum_w, double sum_v, double f, float *value, float *weight) {
  const double fw = f * sum_w;
  const double fv = f * sum_v;
  *value = static_cast<float>(fw != 0.0 ? fv / fw : fv);
  if (weight) *weight = static_cast<float>(fw);
}

// store_average for four neighbouring outputs, lane by lane the same
// operations in vectors of two: IEEE products, quotients and roundings to
// float are exact to the bit in any lane. A lane whose fw is 0 divides by
// zero and is then discarded, as the scalar code never divides.
inline void store_four_averages(const double *sum_w, const double *sum_v, double f, float *values,
                                float *weights) {
  typedef double Pair __attribute__((vector_size(16)));
  typedef float FloatPair __attribute__((vector_size(8)));
  for (int half = 0; half < 2; ++half) {
    Pair w, v;
    __builtin_memcpy(&w, sum_w + 2 * half, sizeof w);
    __builtin_memcpy(&v, sum_v + 2 * half, sizeof v);
    const Pair fw = f * w;
    const Pair fv = f * v;
    const Pair average = fw != 0.0 ? fv / fw : fv;
    const FloatPair value = __builtin_convertvector(average, FloatPair);
    __builtin_memcpy(values + 2 * half, &value, sizeof value);
    if (weights) {
      const FloatPair weight = __builtin_convertvector(fw, FloatPair);
      __builtin_memcpy(weights + 2 * half, &weight, sizeof weight);
    }
  }
}
