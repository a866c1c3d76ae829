/*
 * Holds one process-wide pointer to the current check; each scope saves the previous pointer and
 * puts it back, so scopes must end in reverse order of creation.
 */
#include "planes/core_cancel.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<const StillWanted *> current_check{nullptr};

}  // namespace

bool core_work_wanted() {
  const StillWanted *check = current_check.load(std::memory_order_acquire);
  return !check || (*check)();
}

ScopedStillWanted::ScopedStillWanted(StillWanted check)
    : check_(std::move(check)), previous_(current_check.load(std::memory_order_acquire)) {
  // An empty function is stored as null because calling it would throw; work then counts as
  // wanted.
  current_check.store(check_ ? &check_ : nullptr, std::memory_order_release);
}

ScopedStillWanted::~ScopedStillWanted() { current_check.store(previous_, std::memory_order_release); }
