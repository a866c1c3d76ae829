// SPDX-License-Identifier: GPL-3.0-or-later
// Progress is handed to the host as a position on its bar; the core never
// knows which host draws it. An empty callback reports nowhere.
#pragma once

#include <functional>

using ProgressFn = std::function<void(double position)>;

inline void report_progress(const ProgressFn &progress, double position) {
  if (progress) progress(position);
}
