// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of pellisand-batch is asked to do, as its command line said it
// (cli/option_parsing.h reads it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/plan/shard.h"
#include "core/settings/operation_settings.h"

struct BatchOptions {
  OperationSettings settings = default_operation_settings();
  std::string template_path;  // --color
  std::string mask_path;
  std::string template_mask_path;
  std::string output;
  std::vector<std::string> inputs;
  bool recursive = false;
  bool keep_paths = false;
  bool gimp = false;
  bool help = false;
  bool version = false;
  int jobs = 0;  // 0: the default for the machine
  int quality = 90;
  std::optional<int> png_compression;  // zlib level of PNG results; none: "fast"
  uint64_t memory_limit = 0;  // --memory, bytes; 0: what the machine has available
  Shard shard;
  bool skip_existing = false;
  std::string files_from;  // a list of inputs, "-" for standard input
  bool nul_separated = false;  // -0: the list's names end with NUL, not newline
  std::string report_path;  // --report: the run's JSON summary
  std::string settings_path;       // --settings: a settings file under the command line's options
  std::string save_settings_path;  // --save-settings: where the run's settings are written
};
