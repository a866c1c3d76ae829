// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/stop_signals.h"

namespace {

volatile sig_atomic_t noted_signal = 0;

void note_stop(int signal_number) { noted_signal = signal_number; }

}  // namespace

StopSignals::StopSignals() {
  noted_signal = 0;
  struct sigaction action {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &old_int_);
  sigaction(SIGTERM, &action, &old_term_);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask_);
  // The caller's mask without these two signals, so that ppoll admits them even if the caller had
  // them blocked.
  wait_mask_ = old_mask_;
  sigdelset(&wait_mask_, SIGINT);
  sigdelset(&wait_mask_, SIGTERM);
}

StopSignals::~StopSignals() {
  // Unblocked while note_stop is still installed, so a pending signal is noted rather than given
  // to the old action.
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGTERM, &old_term_, nullptr);
}

int StopSignals::stop_signal() const { return noted_signal; }

void StopSignals::restore_in_child() const {
  // The reverse of the destructor's order: a signal held back since the fork meets the old action.
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGTERM, &old_term_, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}
