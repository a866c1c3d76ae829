// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/blur_pass_choice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/planes/fft_lines.h"

namespace {

std::atomic<BlurPassMethod> forced{BlurPassMethod::automatic};

}  // namespace

bool blur_pass_uses_fft(const BlurPassShape &shape) {
  const BlurPassMethod method = forced.load(std::memory_order_relaxed);
  if (method != BlurPassMethod::automatic) return method == BlurPassMethod::fft;
  // A window of one tap is a copy.
  if (shape.radius == 0) return false;
  const int reach = shape.tile ? shape.radius : std::min(shape.radius, shape.length - 1);
  const int n = fast_fft_length(shape.tile ? shape.length + 2 * shape.radius : shape.length + reach);
  const double taps = 2.0 * shape.radius + 1.0;  // the direct loop sums them all, padding or not
  // ns per output sample on one thread, fitted to the 4000 x 3000 bench on a
  // quiet machine (docs/exact-fft-blur.md): the direct sum's base and cost
  // per tap; the FFT's gather and certification, its transforms per n log2 n
  // of a line, and the share of samples it recomputes by the direct sum
  // (next to a mask's zeros: 0.8 % at radius 96, 2 % at 384, no more beyond)
  // at 0.8 ns a tap.
  const double direct = shape.weighted ? 2.5 + 0.051 * taps : 2.2 + 0.028 * taps;
  const double transforms =
      (shape.weighted ? 0.4 : 0.2) * n * std::log2(static_cast<double>(n)) / shape.length;
  const double recomputed =
      shape.weighted ? std::min(0.02, 0.008 * std::pow(shape.radius / 96.0, 0.66)) : 1e-4;
  // The FFT pass gains less from more threads than the direct loop, more so
  // without a mask: the crossovers move from sigma 55 on one thread to 65
  // on four and 70 to 80 on fifteen (with a mask: 50, 60 and 65).
  const double spread = 1.0 - 1.0 / std::max(1, shape.threads);
  const double threads = 1.0 + (shape.weighted ? 0.1 : 0.25) * spread;
  const double fft = ((shape.weighted ? 11.7 : 9.0) + transforms + recomputed * 0.8 * taps) * threads;
  return fft < direct;
}

void force_blur_pass_method(BlurPassMethod method) { forced.store(method, std::memory_order_relaxed); }

BlurPassMethod forced_blur_pass_method() { return forced.load(std::memory_order_relaxed); }
