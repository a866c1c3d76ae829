// SPDX-License-Identifier: GPL-3.0-or-later
// Which files may run together: each file's estimated peak from its header
// (read in a child process, so that a broken header costs no more than its
// file), refused when it cannot fit alone, and started only while the
// estimates of the files in work fit the budget together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/plan/batch_options.h"
#include "batch/plan/file_plan.h"
#include "batch/schedule/memory_estimate.h"

class MemorySchedule {
 public:
  MemorySchedule(const FilePlan &plan, const BatchOptions &options);

  // Empty when file `index` may run; otherwise why not, with the sizes.
  std::string refusal(size_t index) const;

  // Whether file `index` fits beside those in work.
  bool may_start(size_t index, const std::vector<size_t> &in_work) const;

 private:
  uint64_t need(size_t index) const;  // 0 when unknown or refused

  MemoryBudget budget_;
  std::vector<uint64_t> needs_;  // 0: the header could not be read; the decoder will say why
};
