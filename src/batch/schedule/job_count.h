// SPDX-License-Identifier: GPL-3.0-or-later
// How many files run at once, and how many core threads each call gets.
#pragma once

#include <cstddef>

// The fastest on this machine by bench/batch_benchmark.sh.
int default_job_count(size_t file_count);

// The processor's threads shared out between the jobs.
int core_threads_per_job(int jobs);
