// SPDX-License-Identifier: GPL-3.0-or-later
// FFTW3's transforms of a batch of real lines: plans made once per length
// and batch, shared by all threads, and buffers aligned as the plans expect.
#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <vector>

// The smallest length >= at_least whose prime factors are 2, 3, 5 and 7 (at
// least one 2): the lengths FFTW transforms fastest.
int fast_fft_length(int at_least);

// Doubles aligned to 64 bytes, so that every buffer has the alignment the
// plans were made for.
struct FreeAligned {
  void operator()(void *p) const;
};
using AlignedDoubles = std::unique_ptr<double[], FreeAligned>;
using AlignedComplex = std::unique_ptr<std::complex<double>[], FreeAligned>;
AlignedDoubles aligned_doubles(size_t count);
AlignedComplex aligned_complex(size_t count);

// Transforms of `lanes` lines of n doubles each, lane after lane, to their
// n / 2 + 1 complex coefficients each, lane after lane, and back (unscaled).
// Thread-safe: the plans are made under a lock, then only executed.
class FftLines {
 public:
  static const FftLines &get(int n, int lanes);
  void forward(double *lines, std::complex<double> *spectra) const;
  // Overwrites `spectra`.
  void backward(std::complex<double> *spectra, double *lines) const;
  int length() const { return n_; }

 private:
  FftLines(int n, int lanes);
  int n_, lanes_;
  void *forward_, *backward_;
};

// The spectrum of the symmetric kernel kernel[0 .. 2r] placed around index
// 0 of a cyclic line of n >= 2r + 1 samples, divided by n: real, computed in
// long double and rounded once. `error` receives a bound on how far each
// coefficient (before the rounding and times n) is from the exact one.
std::vector<double> kernel_spectrum(const double *kernel, int r, int n, double *error);
