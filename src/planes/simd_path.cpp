/*
 * Picks the instruction set for the core's loops: a forced path wins, otherwise the processor
 * decides between avx2 and baseline.
 */
#include "planes/simd_path.h"

#include <atomic>

namespace {

std::atomic<SimdPath> forced_path{SimdPath::automatic};

bool cpu_has_avx2() {
  // libgcc checks that the operating system saves the AVX registers too.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

bool simd_path_supported(SimdPath path) { return path != SimdPath::avx2 || cpu_has_avx2(); }

bool force_simd_path(SimdPath path) {
  // A refused path leaves the earlier choice in force.
  if (!simd_path_supported(path)) return false;
  forced_path.store(path, std::memory_order_relaxed);
  return true;
}

SimdPath forced_simd_path() { return forced_path.load(std::memory_order_relaxed); }

SimdPath active_simd_path() {
  const SimdPath path = forced_path.load(std::memory_order_relaxed);
  if (path != SimdPath::automatic) return path;
  // Scalar is never picked here; it runs only when forced.
  return cpu_has_avx2() ? SimdPath::avx2 : SimdPath::baseline;
}
