// SPDX-License-Identifier: GPL-3.0-or-later
// A channel's surface fitted on a thread of its own, while the caller goes
// on with the next channel's blur: the fit is largely one thread's work
// (GSL's normal equations), which would otherwise leave the other cores idle.
#pragma once

#include <thread>

#include "core/highpass/low_frequency_removal.h"

class FitBeside {
 public:
  // Starts fitting `samples`, which must have `fit` set. The fit runs on one
  // core thread and stops when the caller's operation is no longer wanted;
  // where no thread can be started it runs here and now.
  FitBeside(const OperationSettings &settings, SurfaceSamples samples);
  // Waits for the fit: nothing is left running.
  ~FitBeside();
  FitBeside(const FitBeside &) = delete;
  FitBeside &operator=(const FitBeside &) = delete;

  // Waits for the fit and returns how it went.
  CoreStatus wait();
  const SurfaceSamples &samples() const { return samples_; }
  const FittedSurface &surface() const { return surface_; }

 private:
  void fit();

  const OperationSettings settings_;
  const SurfaceSamples samples_;
  FittedSurface surface_;
  CoreStatus status_;
  std::thread thread_;
};
