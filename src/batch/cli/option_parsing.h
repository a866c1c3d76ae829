// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of pellisand-batch: its options follow the parameter
// table's names, ranges and defaults, and the help text is made from it.
#pragma once

#include <string>
#include <vector>

#include "batch/plan/batch_options.h"

struct ParsedOptions {
  bool ok = false;
  std::string error;  // what is wrong, naming the option
  BatchOptions options;
};

ParsedOptions parse_batch_options(const std::vector<std::string> &args);

std::string batch_help_text();

// What an option accepts, as the help states it: for tests that compare
// the checks with the parameter table.
struct OptionRange {
  std::string option;
  double min;
  double max;
  bool min_excluded;
};
std::vector<OptionRange> numeric_option_ranges();
