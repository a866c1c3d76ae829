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

// Sets `check` for its own lifetime and then restores the one before. Like
// the core's thread pool, one operation at a time uses it process-wide.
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
