// SPDX-License-Identifier: GPL-3.0-or-later
// One start of a GIMP console on batch commands, for the sessions of the
// tests in GIMP 2.10 and in GIMP 3 alike: the process, its deadline, the
// moment it was ready, and the outcome of each command as its log says.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct BatchOutcome {
  bool ok = false;
  std::string error;  // the Scheme error text of a failed command
};

struct GimpBatchRun {
  bool finished = false;  // false: killed at the deadline
  int status = 0;         // as waitpid gives it
  bool ready = false;     // the first command, which wrote the ready marker, succeeded
  std::string log;
  std::vector<BatchOutcome> outcomes;  // of the commands after it
};

// Runs `args` (the console first) with `env` added, its output into
// `log_path`, in a process group of its own that is killed at the deadline.
// `ready_marker` is the file the first batch command writes: the line this
// prints for each start tells GIMP's own start from what it was asked to do.
GimpBatchRun run_gimp_batch(const std::vector<std::string> &args,
                            const std::vector<std::pair<std::string, std::string>> &env,
                            const std::string &log_path, const std::string &ready_marker, const char *release,
                            int timeout_seconds);

// The Script-Fu or Python command that writes `path`, for the first batch command.
std::string ready_command(const std::string &path, bool python);

// Literals for batch commands: a Scheme string, a Scheme real that reads
// back as the same double, a Python string.
std::string scheme_string(const std::string &text);
std::string scheme_float(double value);
std::string python_string(const std::string &text);
