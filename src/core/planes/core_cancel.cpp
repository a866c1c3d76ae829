// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/core_cancel.h"

#include <utility>

namespace {

thread_local const StillWanted *current_check = nullptr;

}  // namespace

bool core_work_wanted() { return !current_check || (*current_check)(); }

const StillWanted *current_still_wanted() { return current_check; }

ScopedStillWanted::ScopedStillWanted(StillWanted check) : check_(std::move(check)), previous_(current_check) {
  // Points at the member, so it stays valid as long as this guard. An empty check becomes null,
  // which counts as wanted; calling an empty std::function would throw.
  current_check = check_ ? &check_ : nullptr;
}

ScopedStillWanted::~ScopedStillWanted() { current_check = previous_; }

ScopedStillWantedOnThread::ScopedStillWantedOnThread(const StillWanted *check) : previous_(current_check) {
  // Only the pointer is kept: the check must outlive this guard.
  current_check = check;
}

ScopedStillWantedOnThread::~ScopedStillWantedOnThread() { current_check = previous_; }
