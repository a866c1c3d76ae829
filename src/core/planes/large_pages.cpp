// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Advises only whole 4 KiB pages, and only for blocks of at least 4 MiB; a null or smaller block
// returns early, and the result of the advice is ignored.
void advise_large_pages(void *data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t PAGE = 4096;
  constexpr size_t WORTHWHILE = size_t(4) << 20;
  if (!data || bytes < WORTHWHILE) return;
  // The start rounds up and the end down: address 5000 becomes 8192 as a start.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(PAGE - 1);
  if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
