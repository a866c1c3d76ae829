// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a file will take in a worker, known from its header before
// any of it is spent, and the memory the machine can give: files that
// cannot fit are refused by name, and files in work together stay within
// the budget.
#pragma once

#include <cstdint>
#include <string>

#include "batch/codecs/file_header.h"
#include "batch/plan/batch_options.h"

// The worker's peak for one file, from the copies the engine makes of its
// samples and the core's planes (bench/batch/memory_benchmark.sh compares
// it with the peaks measured). `template_shape` is null without --color.
uint64_t estimated_peak_bytes(const FileShape &file, const BatchOptions &options, const FileShape *template_shape);

struct MemoryBudget {
  uint64_t bytes = UINT64_MAX;  // for all files in work together
  bool from_option = false;     // --memory, rather than what was available
  uint64_t per_process = UINT64_MAX;  // the address space one worker may take (ulimit -v)
};

// --memory when given, else the memory available now: MemAvailable, and
// within the control group's limit (cgroup v2 memory.max, or v1's).
MemoryBudget memory_budget(const BatchOptions &options);

// Empty when `need` fits one worker under `budget`, else the refusal with
// both sizes: "needs 8.6 GB, 5.1 GB available".
std::string memory_refusal(uint64_t need, const MemoryBudget &budget);
