// SPDX-License-Identifier: GPL-3.0-or-later
// The blur's inner loop, written once over GCC vector types and compiled
// once per instruction set: the including file defines BLUR_SUMS_NAMESPACE,
// BLUR_SUMS_VECTOR_BYTES, BLUR_SUMS_SPAN (outputs summed at once) and
// BLUR_SUMS_FUSED (1: fused multiply-adds, AVX2 + FMA only). Everything
// here has internal linkage or lives in that namespace, so the linker
// cannot hand AVX2 code to the baseline build; no std:: calls for the same
// reason.
//
// SPAN neighbouring outputs are summed at once: enough independent
// accumulators to hide the latency of the additions, and their windows
// overlap, so that the buffer rows come from the L1 cache.

#include "core/planes/blur_sums.h"

#if BLUR_SUMS_FUSED
#include <immintrin.h>
#endif

namespace BLUR_SUMS_NAMESPACE {
namespace {

typedef double Vec __attribute__((vector_size(BLUR_SUMS_VECTOR_BYTES)));
constexpr int LANES = BLUR_SUMS_VECTOR_BYTES / static_cast<int>(sizeof(double));
constexpr int VECTORS = BLUR_GROUP / LANES;  // per buffer row
static_assert(BLUR_GROUP % LANES == 0, "a buffer row holds whole vectors");

inline Vec load(const double *p) {
  Vec v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void store(double *p, Vec v) { __builtin_memcpy(p, &v, sizeof v); }

// k * x + sum: one rounding where fused, two otherwise (the build never
// contracts on its own), as the reference's multiply_add.
inline Vec multiply_add(double k, Vec x, Vec sum) {
#if BLUR_SUMS_FUSED
  return _mm256_fmadd_pd(_mm256_set1_pd(k), x, sum);
#else
  return k * x + sum;
#endif
}

// Outputs first .. first + SPAN - 1, pair by pair from the outermost in:
// output p's centre is buffer row p + r, and the rows at p + r - d and
// p + r + d share the tap kernel[r + d]. The SPAN outputs of one pair read
// neighbouring rows that the cache already holds, and their accumulators
// are independent.
template <int SPAN>
void span_sums(const double *kernel, int r, const double *values, int first, double *sums) {
  Vec s[SPAN][VECTORS] = {};
  const double *centre = values + static_cast<long>(first + r) * BLUR_GROUP;
  for (int d = r; d >= 1; --d) {
    const double *below = centre - static_cast<long>(d) * BLUR_GROUP;
    const double *above = centre + static_cast<long>(d) * BLUR_GROUP;
    // Keeps -O3 from carrying rows across pairs in registers, which runs
    // out of registers and spills the accumulators.
    __asm__("" : "+r"(below), "+r"(above));
    const double k = kernel[r + d];
    for (int q = 0; q < SPAN; ++q)
      for (int j = 0; j < VECTORS; ++j) {
        const int at = q * BLUR_GROUP + j * LANES;
        s[q][j] = multiply_add(k, load(below + at) + load(above + at), s[q][j]);
      }
  }
  for (int q = 0; q < SPAN; ++q)
    for (int j = 0; j < VECTORS; ++j) {
      const int at = q * BLUR_GROUP + j * LANES;
      store(sums + static_cast<long>(first + q) * BLUR_GROUP + j * LANES,
            multiply_add(kernel[r], load(centre + at), s[q][j]));
    }
}

void window_sums(const double *kernel, int taps, const double *values, int count, double *sums) {
  const int r = taps / 2;
  int p = 0;
  for (; p + BLUR_SUMS_SPAN <= count; p += BLUR_SUMS_SPAN) span_sums<BLUR_SUMS_SPAN>(kernel, r, values, p, sums);
  for (; p < count; ++p) span_sums<1>(kernel, r, values, p, sums);
}

}  // namespace

extern const BlurSums sums = {window_sums};

}  // namespace BLUR_SUMS_NAMESPACE
