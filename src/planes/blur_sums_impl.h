// The blur's inner loops, written once over GCC vector types and compiled
// once per instruction set: the including file defines BLUR_SUMS_NAMESPACE,
// BLUR_SUMS_VECTOR_BYTES and the outputs computed at once, BLUR_SUMS_WEIGHTED_SPAN
// and BLUR_SUMS_UNWEIGHTED_SPAN. Everything here has internal linkage or lives
// in that namespace, so the linker cannot hand AVX2 code to the baseline
// build; no std:: calls for the same reason.
//
// SPAN neighbouring outputs are summed at once: enough independent
// accumulators to hide the latency of the additions, and their windows
// overlap, so that the buffer rows come from the L1 cache.

#include "planes/blur_sums.h"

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

// Outputs first .. first + SPAN - 1, tap by tap. Buffer row p + t is tap t
// of output p, so the SPAN outputs of one tap read neighbouring rows that
// the cache already holds, and their accumulators are independent.
template <int SPAN, bool WEIGHTED>
void span_sums(const double *kernel, int taps, const double *values, const double *weights,
               int first, double *sum_w, double *sum_v) {
  Vec sw[SPAN][VECTORS] = {}, sv[SPAN][VECTORS] = {};
  const double *v = values + static_cast<long>(first) * BLUR_GROUP;
  const double *m = weights + static_cast<long>(first) * BLUR_GROUP;
  for (int t = 0; t < taps; ++t, v += BLUR_GROUP, m += BLUR_GROUP) {
    // Hide that row p + t of this tap is row (p + 1) + (t - 1) of the next:
    // carrying loads across taps in registers (-O3's predictive commoning)
    // runs out of registers and spills the accumulators.
    __asm__("" : "+r"(v), "+r"(m));
    const double k = kernel[t];
    for (int q = 0; q < SPAN; ++q)
      for (int j = 0; j < VECTORS; ++j) {
        const int at = q * BLUR_GROUP + j * LANES;
        if (WEIGHTED) {
          const Vec w = k * load(m + at);
          sw[q][j] += w;
          sv[q][j] += w * load(v + at);
        } else {
          sv[q][j] += k * load(v + at);
        }
      }
  }
  for (int q = 0; q < SPAN; ++q)
    for (int j = 0; j < VECTORS; ++j) {
      const long at = static_cast<long>(first + q) * BLUR_GROUP + j * LANES;
      if (WEIGHTED) store(sum_w + at, sw[q][j]);
      store(sum_v + at, sv[q][j]);
    }
}

template <int SPAN, bool WEIGHTED>
void all_sums(const double *kernel, int taps, const double *values, const double *weights,
              int count, double *sum_w, double *sum_v) {
  int p = 0;
  for (; p + SPAN <= count; p += SPAN)
    span_sums<SPAN, WEIGHTED>(kernel, taps, values, weights, p, sum_w, sum_v);
  for (; p < count; ++p) span_sums<1, WEIGHTED>(kernel, taps, values, weights, p, sum_w, sum_v);
}

void weighted(const double *kernel, int taps, const double *values, const double *weights,
              int count, double *sum_w, double *sum_v) {
  all_sums<BLUR_SUMS_WEIGHTED_SPAN, true>(kernel, taps, values, weights, count, sum_w, sum_v);
}

void unweighted(const double *kernel, int taps, const double *values, int count, double *sum_v) {
  all_sums<BLUR_SUMS_UNWEIGHTED_SPAN, false>(kernel, taps, values, values, count, nullptr, sum_v);
}

}  // namespace

extern const BlurSums sums = {weighted, unweighted};

}  // namespace BLUR_SUMS_NAMESPACE
