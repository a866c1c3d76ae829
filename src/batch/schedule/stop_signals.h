// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM during a run: noted, not fatal, so that the run can
// stop its workers (or GIMP) and remove their temporaries first. They are
// caught only while ppoll waits with wait_mask(), so that no signal falls
// between a check of stop_signal() and the wait.
#pragma once

#include <signal.h>

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals &) = delete;
  StopSignals &operator=(const StopSignals &) = delete;

  const sigset_t *wait_mask() const { return &wait_mask_; }
  // The signal that asked the run to stop, or 0.
  int stop_signal() const;
  // A child dies of these signals at once, as a process would.
  void restore_in_child() const;

 private:
  struct sigaction old_int_ {}, old_term_ {};
  sigset_t old_mask_{}, wait_mask_{};
};
