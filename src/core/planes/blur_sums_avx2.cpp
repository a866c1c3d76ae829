// SPDX-License-Identifier: GPL-3.0-or-later
// The blur loop for processors with AVX2 but no FMA: one buffer row is one
// vector of four doubles. This file alone is compiled with -mavx2 (never
// -mfma: its products and sums round apart) and is only called after a
// run-time check. Ten outputs at once keep both adders busy without
// spilling (measured on Zen 3).
#define BLUR_SUMS_NAMESPACE blur_sums_avx2
#define BLUR_SUMS_VECTOR_BYTES 32
#define BLUR_SUMS_SPAN 10
#define BLUR_SUMS_FUSED 0
#include "core/planes/blur_sums_impl.h"
