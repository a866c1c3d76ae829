// SPDX-License-Identifier: GPL-3.0-or-later
// What became of one file, and where its time went.
#pragma once

#include <string>

struct FileOutcome {
  bool written = false;
  std::string reason;  // why not, when not written
  double decode_seconds = 0;
  double core_seconds = 0;
  double encode_seconds = 0;
};
