// SPDX-License-Identifier: GPL-3.0-or-later
// The blur loop for any x86-64: two doubles per SSE2 vector, two vectors
// per buffer row; the sixteen registers hold the accumulators of six
// outputs.
#define BLUR_SUMS_NAMESPACE blur_sums_baseline
#define BLUR_SUMS_VECTOR_BYTES 16
#define BLUR_SUMS_SPAN 6
#define BLUR_SUMS_FUSED 0
#include "core/planes/blur_sums_impl.h"

const BlurSums &blur_sums_for(SimdPath path) {
  if (path == SimdPath::avx512) return blur_sums_avx512::sums;
  if (path == SimdPath::avx2_fma) return blur_sums_avx2_fma::sums;
  return path == SimdPath::avx2 ? blur_sums_avx2::sums : blur_sums_baseline::sums;
}
