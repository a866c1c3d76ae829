// SPDX-License-Identifier: GPL-3.0-or-later
// The blur loop for processors with AVX-512: as the AVX2 + FMA loop, but one
// vector of eight doubles holds two neighbouring outputs' buffer rows, so
// each instruction does the work of two. The same pairs in the same order,
// each tap fused into one rounding, so every lane's sum is the AVX2 + FMA
// loop's bit for bit. Compiled alone with -mavx512f and only called after a
// run-time check.
#include <immintrin.h>

#include "core/planes/blur_sums.h"

namespace blur_sums_avx512 {
namespace {

// Twenty outputs at once: ten vectors of two.
constexpr int SPAN = 20;
static_assert(BLUR_GROUP == 4, "a vector holds two buffer rows");

// Outputs first .. first + OUTPUTS - 1 (an even count), as the AVX2 loop's
// span_sums, two outputs a vector.
template <int OUTPUTS>
void span_sums(const double *kernel, int r, const double *values, int first, double *sums) {
  constexpr int VECTORS = OUTPUTS / 2;
  __m512d s[VECTORS];
  for (int v = 0; v < VECTORS; ++v) s[v] = _mm512_setzero_pd();
  const double *centre = values + static_cast<long>(first + r) * BLUR_GROUP;
  for (int d = r; d >= 1; --d) {
    const double *below = centre - static_cast<long>(d) * BLUR_GROUP;
    const double *above = centre + static_cast<long>(d) * BLUR_GROUP;
    __asm__("" : "+r"(below), "+r"(above));
    const __m512d k = _mm512_set1_pd(kernel[r + d]);
    for (int v = 0; v < VECTORS; ++v) {
      const int at = v * 2 * BLUR_GROUP;
      const __m512d pair = _mm512_add_pd(_mm512_loadu_pd(below + at), _mm512_loadu_pd(above + at));
      s[v] = _mm512_fmadd_pd(k, pair, s[v]);
    }
  }
  const __m512d k = _mm512_set1_pd(kernel[r]);
  for (int v = 0; v < VECTORS; ++v) {
    const int at = v * 2 * BLUR_GROUP;
    _mm512_storeu_pd(sums + static_cast<long>(first) * BLUR_GROUP + at,
                     _mm512_fmadd_pd(k, _mm512_loadu_pd(centre + at), s[v]));
  }
}

// One output, in the lower half of a vector: the loop's tail.
void single_sums(const double *kernel, int r, const double *values, int p, double *sums) {
  __m256d s = _mm256_setzero_pd();
  const double *centre = values + static_cast<long>(p + r) * BLUR_GROUP;
  for (int d = r; d >= 1; --d) {
    const __m256d pair = _mm256_add_pd(_mm256_loadu_pd(centre - static_cast<long>(d) * BLUR_GROUP),
                                       _mm256_loadu_pd(centre + static_cast<long>(d) * BLUR_GROUP));
    s = _mm256_fmadd_pd(_mm256_set1_pd(kernel[r + d]), pair, s);
  }
  _mm256_storeu_pd(sums + static_cast<long>(p) * BLUR_GROUP,
                   _mm256_fmadd_pd(_mm256_set1_pd(kernel[r]), _mm256_loadu_pd(centre), s));
}

void window_sums(const double *kernel, int taps, const double *values, int count, double *sums) {
  const int r = taps / 2;
  int p = 0;
  for (; p + SPAN <= count; p += SPAN) span_sums<SPAN>(kernel, r, values, p, sums);
  for (; p + 2 <= count; p += 2) span_sums<2>(kernel, r, values, p, sums);
  if (p < count) single_sums(kernel, r, values, p, sums);
}

}  // namespace

extern const BlurSums sums = {window_sums};

}  // namespace blur_sums_avx512
