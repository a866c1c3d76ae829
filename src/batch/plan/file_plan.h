// SPDX-License-Identifier: GPL-3.0-or-later
// Which files a run reads and where each result goes, decided before any
// file is processed, so that a run that would overwrite an input or write
// two results to one place is refused as a whole.
#pragma once

#include <string>
#include <vector>

#include "batch/plan/batch_options.h"

struct PlannedFile {
  std::string input;
  std::string target;
};

struct FilePlan {
  std::vector<PlannedFile> files;
  // Inputs that cannot be read (missing, unreadable folders): reported
  // with the others' outcomes, not fatal.
  std::vector<std::string> unreadable_inputs;
  std::vector<std::string> unreadable_reasons;
  // Why arguments gave no file: an empty folder, the output folder given
  // as an input; said when nothing is left to process.
  std::vector<std::string> passed_over;
  // With --skip-existing: files whose result is already there.
  std::vector<PlannedFile> skipped;
  size_t outside_shard = 0;  // files left to the other tasks of --shard
  std::string refusal;  // non-empty: nothing may run
};

FilePlan make_file_plan(const BatchOptions &options);

// True when `path` now names (directly or through a link) a file of
// `protected_paths`, compared by device and inode.
bool is_same_file_as_any(const std::string &path, const std::vector<std::string> &protected_paths);
