// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

// Takes half the physical memory, or the process's soft address-space limit if that is lower; a
// figure that cannot be read sets no bound, so UINT64_MAX can come back.
uint64_t usable_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  uint64_t limit = UINT64_MAX;
  if (pages > 0 && page_size > 0) limit = static_cast<uint64_t>(pages) * page_size / 2;
  struct rlimit address_space;
  if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
    limit = std::min<uint64_t>(limit, address_space.rlim_cur);
  return limit;
}
