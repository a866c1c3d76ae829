// SPDX-License-Identifier: GPL-3.0-or-later
// What a core operation hands back to its host: success, or a failure with
// the message the host shows to the user or script.
#pragma once

#include <string>
#include <utility>

struct CoreStatus {
  bool ok = true;
  std::string message;
};

inline CoreStatus core_failure(std::string message) { return CoreStatus{false, std::move(message)}; }

// The failure of an operation whose result the host no longer wants.
inline CoreStatus cancelled() { return core_failure("Pellisand: cancelled; the layer is unchanged"); }
