// SPDX-License-Identifier: GPL-3.0-or-later
// --report FILE: the run's summary as JSON, for the scheduler of a cluster
// job to find the failed files of its tasks and run them again.
#pragma once

#include <string>
#include <vector>

#include "batch/report/run_report.h"

// `text` as a JSON string, quotes included. A byte that is not part of
// valid UTF-8 becomes \udcXX (XX the byte), as Python's surrogateescape
// reads it, so every name can be told apart and restored.
std::string json_string(const std::string &text);

std::string json_report(const RunReport &report, int exit_status, int stop_signal);

// Writes the report whole or not at all (a temporary renamed onto `path`),
// never over one of `protected_paths`; false with the reason in `error`.
bool write_json_report(const std::string &path, const std::string &json,
                       const std::vector<std::string> &protected_paths, std::string *error);
