// The blur loops for processors with AVX2: one buffer row is one vector of
// four doubles. This file alone is compiled with -mavx2 (never -mfma: the
// products and sums must round as the reference's do) and is only called
// after a run-time check. The spans were measured on Zen 3: ten unweighted
// or four weighted outputs keep both adders busy without spilling.
#define BLUR_SUMS_NAMESPACE blur_sums_avx2
#define BLUR_SUMS_VECTOR_BYTES 32
#define BLUR_SUMS_WEIGHTED_SPAN 4
#define BLUR_SUMS_UNWEIGHTED_SPAN 10
#include "planes/blur_sums_impl.h"
