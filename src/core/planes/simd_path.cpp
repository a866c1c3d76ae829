// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/simd_path.h"

#include <atomic>

namespace {

// Picks the instruction set for the core's loops from what the processor reports and from a path
// that can be forced. The forced path is one atomic for the whole process, stored only after the
// support check, so active_simd_path returns it without asking the processor again. While it is
// automatic, the best path is worked out at each call.
std::atomic<SimdPath> forced_path{SimdPath::automatic};

// libgcc checks that the operating system saves the AVX registers too.
bool cpu_has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool cpu_has_avx2_fma() { return cpu_has_avx2() && __builtin_cpu_supports("fma"); }

// Each check includes the one below it, so a processor with avx512f but without FMA does not
// count.
bool cpu_has_avx512() { return cpu_has_avx2_fma() && __builtin_cpu_supports("avx512f"); }

// AVX-512 pays on this blur: 12 to 27 % less time than AVX2 + FMA on one
// thread of a 12 MP plane (docs/performance.md), with the same bits.
SimdPath best_supported() {
  if (cpu_has_avx512()) return SimdPath::avx512;
  if (cpu_has_avx2_fma()) return SimdPath::avx2_fma;
  return cpu_has_avx2() ? SimdPath::avx2 : SimdPath::baseline;
}

}  // namespace

bool simd_path_supported(SimdPath path) {
  switch (path) {
    case SimdPath::avx2:
      return cpu_has_avx2();
    case SimdPath::avx2_fma:
      return cpu_has_avx2_fma();
    case SimdPath::avx512:
      return cpu_has_avx512();
    case SimdPath::automatic:
    case SimdPath::scalar:
    case SimdPath::baseline:
      break;
  }
  return true;
}

// Scalar goes by best_supported, not by the forced path: on a processor with AVX2 and FMA it
// fuses, while baseline does not.
bool simd_path_fuses(SimdPath path) {
  if (path == SimdPath::automatic || path == SimdPath::scalar) path = best_supported();
  return path == SimdPath::avx2_fma || path == SimdPath::avx512;
}

const char *simd_path_name(SimdPath path) {
  switch (path) {
    case SimdPath::automatic:
      return "automatic";
    case SimdPath::scalar:
      return "scalar";
    case SimdPath::baseline:
      return "sse2";
    case SimdPath::avx2:
      return "avx2";
    case SimdPath::avx2_fma:
      return "avx2+fma";
    case SimdPath::avx512:
      return "avx512";
  }
  return "?";
}

// A refused path leaves the earlier one in force; automatic is accepted on every processor and
// lifts a forced path.
bool force_simd_path(SimdPath path) {
  if (!simd_path_supported(path)) return false;
  forced_path.store(path, std::memory_order_relaxed);
  return true;
}

SimdPath forced_simd_path() { return forced_path.load(std::memory_order_relaxed); }

SimdPath active_simd_path() {
  const SimdPath path = forced_path.load(std::memory_order_relaxed);
  return path != SimdPath::automatic ? path : best_supported();
}
