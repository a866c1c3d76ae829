// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/fit_beside.h"

#include <system_error>
#include <utility>

#include "core/planes/core_threads.h"

FitBeside::FitBeside(const OperationSettings &settings, SurfaceSamples samples)
    : settings_(settings), samples_(std::move(samples)) {
  // One thread: the caller's blur has the others, and the fit's surface is
  // the same on any number of them.
  const CoreWork work{1, current_core_work().still_wanted};
  try {
    thread_ = std::thread([this, work] {
      const ScopedCoreWorkOnThread on(work);
      fit();
    });
  } catch (const std::system_error &) {
    fit();
  }
}

FitBeside::~FitBeside() {
  if (thread_.joinable()) thread_.join();
}

CoreStatus FitBeside::wait() {
  if (thread_.joinable()) thread_.join();
  return status_;
}

void FitBeside::fit() { status_ = fit_surface(settings_, samples_, &surface_); }
