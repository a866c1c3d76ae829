// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the core's current work is still wanted. A host that may give a
// result up (the dialog's preview) sets a check for the length of one
// operation; the long loops ask it between row blocks and between fit
// iterations, from any of the core's threads, and stop early. Asking changes
// no arithmetic: work that is not stopped gives the same bits as before.
#pragma once

#include <functional>

using StillWanted = std::function<bool()>;

// True while no check is set. The check must be safe to call from any thread.
bool core_work_wanted();

// Sets `check` for its own lifetime and then restores the one before. The
// check belongs to the calling thread and to the core's threads while they
// work for it, so operations running at once on several threads (the
// dialog's preview beside a script's call) each see their own.
class ScopedStillWanted {
 public:
  explicit ScopedStillWanted(StillWanted check);
  ~ScopedStillWanted();
  ScopedStillWanted(const ScopedStillWanted &) = delete;
  ScopedStillWanted &operator=(const ScopedStillWanted &) = delete;

 private:
  const StillWanted check_;
  const StillWanted *const previous_;
};

// For the core's thread pool: the check of the calling thread, and a guard
// that hands it to a worker thread for the length of one job.
const StillWanted *current_still_wanted();

class ScopedStillWantedOnThread {
 public:
  explicit ScopedStillWantedOnThread(const StillWanted *check);
  ~ScopedStillWantedOnThread();
  ScopedStillWantedOnThread(const ScopedStillWantedOnThread &) = delete;
  ScopedStillWantedOnThread &operator=(const ScopedStillWantedOnThread &) = delete;

 private:
  const StillWanted *const previous_;
};
