// SPDX-License-Identifier: GPL-3.0-or-later
// The error bounds of the certified FFT blur (docs/exact-fft-blur.md).
#pragma once

#include <cmath>

// The unit roundoff of double.
constexpr double DOUBLE_UNIT = 1.0 / 9007199254740992.0;  // 2^-53

// gamma_k = k u / (1 - k u): the relative error of k roundings in a row.
inline long double rounding_gamma(long double k, long double u) { return k * u / (1.0L - k * u); }

// eps_F for a transform of length n in arithmetic of unit roundoff u: the
// radix-2 analysis, ||fl(F x) - F x||_2 <= eps_F ||F x||_2 with
// eps_F = ceil(log2 n) * eta, eta = mu + gamma_4 (sqrt 2 + mu) for twiddles
// of relative error mu = 2u, here with eta doubled as a margin for the
// library's mixed radices.
inline long double fft_relative_error(int n, long double u) {
  const long double mu = 2.0L * u;
  const long double eta = 2.0L * (mu + rounding_gamma(4, u) * (std::sqrt(2.0L) + mu));
  return std::ceil(std::log2(static_cast<long double>(n))) * eta;
}

// C such that a convolution by forward transform, product with the kernel's
// spectrum (real, |K| <= 1, 1/n folded in) and backward transform is off
// by at most C ||a||_2 at every sample: each transform's eps_F, the
// product's and the spectrum's roundings, 1.01 for second-order terms;
// `spectrum_error` is the long double spectrum's own bound.
inline double convolution_error_factor(int n, double spectrum_error) {
  return static_cast<double>(1.01L * (2.0L * fft_relative_error(n, DOUBLE_UNIT) + 5.0L * DOUBLE_UNIT) +
                             spectrum_error);
}
