// SPDX-License-Identifier: GPL-3.0-or-later
// The inner loop of the fast blur. The caller lays out a group of four
// neighbouring lines (rows for the horizontal pass, columns for the
// vertical one) as buffer rows of four doubles, one per line, zero-padded
// beyond the plane: output p of every line has its window in buffer rows
// p .. p + taps - 1, so border windows need no special case (a pair with
// a padded sample adds +0.0, which changes no bit). The sums are the
// reference's: the two samples at distance d from the centre added first,
// multiplied by their tap once, from the outermost pair in to the centre,
// fused where the path fuses.
#pragma once

#include "core/planes/simd_path.h"

// Lines per group: doubles per buffer row.
constexpr int BLUR_GROUP = 4;

struct BlurSums {
  // For outputs p < count and lanes l < BLUR_GROUP, with c = p + r and
  // r = taps / 2: sums[p][l] = the sum over d = r .. 1 of
  // kernel[r + d] * (values[c - d][l] + values[c + d][l]), then
  // + kernel[r] * values[c][l]. The caller passes weights, or values
  // already multiplied by their weights.
  void (*window_sums)(const double *kernel, int taps, const double *values, int count, double *sums);
};

// The loops for `path`: baseline, avx2, avx2_fma or avx512, supported by the processor.
const BlurSums &blur_sums_for(SimdPath path);

namespace blur_sums_baseline {
extern const BlurSums sums;
}
namespace blur_sums_avx2 {
extern const BlurSums sums;
}
namespace blur_sums_avx2_fma {
extern const BlurSums sums;
}
namespace blur_sums_avx512 {
extern const BlurSums sums;
}
