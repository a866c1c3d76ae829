// The inner loops of the fast blur. The caller lays out a group of four
// neighbouring lines (rows for the horizontal pass, columns for the
// vertical one) as buffer rows of four doubles, one per line, zero-padded
// beyond the plane: output p of every line has its window in buffer rows
// p .. p + taps - 1, so border windows need no special case. Every output
// adds its taps in increasing order from 0.0 with the same multiplications
// as the reference loops, so each sum is bit for bit the reference's.
#pragma once

#include "planes/simd_path.h"

// Lines per group: doubles per buffer row.
constexpr int BLUR_GROUP = 4;

struct BlurSums {
  // For outputs p < count and lanes l < BLUR_GROUP, over t < taps with
  // row = p + t: w = kernel[t] * weights[row][l]; sum_w[p][l] = sum of w;
  // sum_v[p][l] = sum of w * values[row][l].
  void (*weighted)(const double *kernel, int taps, const double *values, const double *weights,
                   int count, double *sum_w, double *sum_v);
  // sum_v[p][l] = sum of kernel[t] * values[p + t][l]; the weight sums are
  // then the kernel's own and the caller's business.
  void (*unweighted)(const double *kernel, int taps, const double *values, int count,
                     double *sum_v);
};

// The loops for `path`: baseline or avx2, supported by the processor.
const BlurSums &blur_sums_for(SimdPath path);

namespace blur_sums_baseline {
extern const BlurSums sums;
}
namespace blur_sums_avx2 {
extern const BlurSums sums;
}
