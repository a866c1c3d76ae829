// Which loops the core runs: the plain scalar reference loops on the calling
// thread, or the vectorised, threaded ones for an instruction set. The
// release build targets plain x86-64; the AVX2 loops are compiled apart and
// chosen at run time.
#pragma once

enum class SimdPath { automatic, scalar, baseline, avx2 };

// Whether this processor can run `path` (all but avx2 always can).
bool simd_path_supported(SimdPath path);

// Tests and benchmarks force one path (scalar to measure the reference);
// automatic picks the best supported.
// A path the processor lacks is not taken: the call then returns false.
bool force_simd_path(SimdPath path);

// The path in use, never automatic.
SimdPath active_simd_path();
