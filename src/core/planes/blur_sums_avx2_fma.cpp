// SPDX-License-Identifier: GPL-3.0-or-later
// The blur loop for processors with AVX2 and FMA: as the AVX2 loop, each
// tap's multiply and add fused into one rounding. Compiled alone with
// -mavx2 -mfma and only called after a run-time check.
#define BLUR_SUMS_NAMESPACE blur_sums_avx2_fma
#define BLUR_SUMS_VECTOR_BYTES 32
#define BLUR_SUMS_SPAN 10
#define BLUR_SUMS_FUSED 1
#include "core/planes/blur_sums_impl.h"
