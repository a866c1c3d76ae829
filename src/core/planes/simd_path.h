// SPDX-License-Identifier: GPL-3.0-or-later
// Which loops the core runs: the plain scalar reference loops on the calling
// thread, or the vectorised, threaded ones for an instruction set. The
// release build targets plain x86-64; the AVX2 loops (with and without
// fused multiply-adds) and the AVX-512 loop (fused, equal bit for bit to
// AVX2 + FMA) are compiled apart and chosen at run time.
#pragma once

enum class SimdPath { automatic, scalar, baseline, avx2, avx2_fma, avx512 };

// Whether this processor can run `path` (scalar and baseline always can).
bool simd_path_supported(SimdPath path);

// Whether the blur's sums fuse each multiply-add into one rounding on
// `path`, which decides their last bits. The scalar reference fuses as the
// path automatic would take does, so that it stands for that path's results.
bool simd_path_fuses(SimdPath path);

// A short name for messages and benchmarks ("avx2+fma", ...).
const char *simd_path_name(SimdPath path);

// Tests and benchmarks force one path (scalar to measure the reference);
// automatic picks the best supported.
// A path the processor lacks is not taken: the call then returns false.
bool force_simd_path(SimdPath path);

// The path in use, never automatic.
SimdPath active_simd_path();

// The forced path as set (automatic when none is).
SimdPath forced_simd_path();

// Forces a path for its own lifetime and then restores the one before.
class ScopedSimdPath {
 public:
  explicit ScopedSimdPath(SimdPath path) : previous_(forced_simd_path()), taken_(force_simd_path(path)) {}
  ~ScopedSimdPath() { force_simd_path(previous_); }
  ScopedSimdPath(const ScopedSimdPath &) = delete;
  ScopedSimdPath &operator=(const ScopedSimdPath &) = delete;
  // Whether the processor has the path, so that it was taken.
  bool taken() const { return taken_; }

 private:
  const SimdPath previous_;
  const bool taken_;
};
