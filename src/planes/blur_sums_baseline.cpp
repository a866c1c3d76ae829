// The blur loops for any x86-64: two doubles per SSE2 vector.
#define BLUR_SUMS_NAMESPACE blur_sums_baseline
#define BLUR_SUMS_VECTOR_BYTES 16
#include "planes/blur_sums_impl.h"

const BlurSums &blur_sums_for(SimdPath path) {
  return path == SimdPath::avx2 ? blur_sums_avx2::sums : blur_sums_baseline::sums;
}
