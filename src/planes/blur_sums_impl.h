// The blur's inner loops, written once over GCC vector types and compiled
// once per instruction set: the including file defines BLUR_SUMS_NAMESPACE
// and BLUR_SUMS_VECTOR_BYTES. Everything here has internal linkage or lives in
// that namespace, so no AVX2 code can be picked by the linker for the
// baseline build. No std:: calls for the same reason.

#include "planes/blur_sums.h"

namespace BLUR_SUMS_NAMESPACE {
namespace {

typedef double Vec __attribute__((vector_size(BLUR_SUMS_VECTOR_BYTES)));
constexpr int LANES = BLUR_SUMS_VECTOR_BYTES / static_cast<int>(sizeof(double));
// Four vectors per block: enough independent accumulators to hide the
// latency of the additions.
constexpr int VECTORS = 4;
constexpr int BLOCK = LANES * VECTORS;
static_assert(BLUR_SUMS_BLOCK % BLOCK == 0, "the caller's block must hold whole vector blocks");

inline Vec load(const double *p) {
  Vec v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void store(double *p, Vec v) { __builtin_memcpy(p, &v, sizeof v); }

void weighted(const double *kernel, int taps, const double *values, const double *weights,
              ptrdiff_t tap_stride, int count, double *sum_w, double *sum_v) {
  for (int o = 0; o < count; o += BLOCK) {
    Vec sw[VECTORS] = {}, sv[VECTORS] = {};
    const double *v = values + o;
    const double *m = weights + o;
    for (int t = 0; t < taps; ++t, v += tap_stride, m += tap_stride) {
      const double k = kernel[t];
      for (int j = 0; j < VECTORS; ++j) {
        const Vec w = k * load(m + j * LANES);
        sw[j] += w;
        sv[j] += w * load(v + j * LANES);
      }
    }
    for (int j = 0; j < VECTORS; ++j) {
      store(sum_w + o + j * LANES, sw[j]);
      store(sum_v + o + j * LANES, sv[j]);
    }
  }
}

void unweighted(const double *kernel, int taps, const double *values, ptrdiff_t tap_stride,
                int count, double *sum_v) {
  for (int o = 0; o < count; o += BLOCK) {
    Vec sv[VECTORS] = {};
    const double *v = values + o;
    for (int t = 0; t < taps; ++t, v += tap_stride) {
      const double k = kernel[t];
      for (int j = 0; j < VECTORS; ++j) sv[j] += k * load(v + j * LANES);
    }
    for (int j = 0; j < VECTORS; ++j) store(sum_v + o + j * LANES, sv[j]);
  }
}

}  // namespace

extern const BlurSums sums = {weighted, unweighted};

}  // namespace BLUR_SUMS_NAMESPACE
