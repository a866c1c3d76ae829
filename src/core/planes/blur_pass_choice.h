// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a blur pass sums its windows directly or convolves by FFT: the
// faster of the two, by a cost model fitted to measured times. Both give
// the same bits, so the choice changes only the time.
#pragma once

enum class BlurPassMethod { automatic, direct, fft };

struct BlurPassShape {
  int radius;
  int length;  // samples per line
  int lines;
  bool weighted;  // the pass convolves weights as well as values
  bool tile;
  int threads;
};

bool blur_pass_uses_fft(const BlurPassShape &shape);

// Tests and benchmarks force one method; automatic follows the cost model.
void force_blur_pass_method(BlurPassMethod method);
BlurPassMethod forced_blur_pass_method();

class ScopedBlurPassMethod {
 public:
  explicit ScopedBlurPassMethod(BlurPassMethod method) : previous_(forced_blur_pass_method()) {
    force_blur_pass_method(method);
  }
  ~ScopedBlurPassMethod() { force_blur_pass_method(previous_); }
  ScopedBlurPassMethod(const ScopedBlurPassMethod &) = delete;
  ScopedBlurPassMethod &operator=(const ScopedBlurPassMethod &) = delete;

 private:
  const BlurPassMethod previous_;
};
