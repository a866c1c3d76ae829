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
  // ns per output sample on one thread, as measured (docs/exact-fft-blur.md):
  // the direct sum per tap, the transforms per n log2 n of a line, and the
  // certification.
  const double per_tap = shape.weighted ? 0.0125 : 0.0068;
  const double direct = per_tap * (2 * reach + 1);
  const double transforms = (shape.weighted ? 2 : 1) * 0.45 * n * std::log2(static_cast<double>(n)) / shape.length;
  const double fft = transforms + (shape.weighted ? 5.0 : 3.0);
  return fft < direct;
}

void force_blur_pass_method(BlurPassMethod method) { forced.store(method, std::memory_order_relaxed); }

BlurPassMethod forced_blur_pass_method() { return forced.load(std::memory_order_relaxed); }
