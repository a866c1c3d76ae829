// The inner loops of the fast blur: for `count` neighbouring outputs at once,
// the kernel-weighted sums over their windows. Output o's window is
// values[o + t * tap_stride] for t = 0 .. taps-1 (a row when tap_stride is 1,
// a column of a strip buffer otherwise), so border windows are handled by
// zero padding in the caller's buffer. Every output adds its taps in
// increasing t from 0.0 with the same multiplications as the reference
// loops, so each sum is bit for bit the reference's.
#pragma once

#include <cstddef>

#include "planes/simd_path.h"

// Outputs are computed in blocks; `count` must be a multiple of this.
constexpr int BLUR_SUMS_BLOCK = 16;

struct BlurSums {
  // w = kernel[t] * weights[..];  sum_w[o] = sum of w;  sum_v[o] = sum of w * values[..].
  void (*weighted)(const double *kernel, int taps, const double *values, const double *weights,
                   ptrdiff_t tap_stride, int count, double *sum_w, double *sum_v);
  // sum_v[o] = sum of kernel[t] * values[..]; the weight sums are the kernel's own.
  void (*unweighted)(const double *kernel, int taps, const double *values, ptrdiff_t tap_stride,
                     int count, double *sum_v);
};

// The loops for `path`, which must be supported and not automatic.
const BlurSums &blur_sums_for(SimdPath path);

namespace blur_sums_baseline {
extern const BlurSums sums;
}
namespace blur_sums_avx2 {
extern const BlurSums sums;
}
