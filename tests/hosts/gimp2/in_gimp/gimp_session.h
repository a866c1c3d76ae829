// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GIMP 2.10 headless with a private profile holding the plug-in under
// test and the probe, evaluating many Script-Fu commands in one start.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gimp_batch_run.h"


// What the probe recorded of one plug-in-pellisand call.
struct CallResult {
  int status = -1;  // GimpPDBStatusType; -1 when nothing was recorded
  int values = 0;
  std::string message;
};

// GimpPDBStatusType values as the host reports them.
constexpr int PDB_EXECUTION_ERROR = 0;
constexpr int PDB_CALLING_ERROR = 1;
constexpr int PDB_SUCCESS = 3;

class GimpSession {
 public:
  GimpSession();
  ~GimpSession();
  GimpSession(const GimpSession &) = delete;
  GimpSession &operator=(const GimpSession &) = delete;

  // A fresh file name inside the session's folder.
  std::string file(const std::string &name) const;
  // Writes bytes to a fresh file and returns its path.
  std::string write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const;
  static std::vector<uint8_t> read_bytes(const std::string &path);
  static CallResult read_call_result(const std::string &path);

  // Adds one batch command (the prelude's helpers are defined in it) and
  // returns its index among the outcomes.
  int add(const std::string &scheme);
  // Extra environment for GIMP, e.g. DISPLAY for dialogs.
  void set_env(const std::string &name, const std::string &value);
  // Runs every command in one GIMP start; false when GIMP itself failed.
  bool run(int timeout_seconds = 600);
  // A file that exists once this session's GIMP has started and evaluates
  // its first command: what a dialog's answer waits for before its clock.
  std::string ready_marker() const { return file("gimp-ready"); }

  const std::vector<BatchOutcome> &outcomes() const { return outcomes_; }
  const std::string &log() const { return log_; }
  const std::string &folder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<std::string> commands_;
  std::vector<std::pair<std::string, std::string>> env_;
  std::vector<BatchOutcome> outcomes_;
  std::string log_;
};

