// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GIMP 3 headless with a private profile holding the plug-in under test
// and the probe, evaluating many Script-Fu commands in one start.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gimp_batch_run.h"


// The language of a session's batch commands.
enum class BatchLanguage { SCRIPT_FU, PYTHON };

class Gimp3Session {
 public:
  explicit Gimp3Session(BatchLanguage language = BatchLanguage::SCRIPT_FU);
  ~Gimp3Session();
  Gimp3Session(const Gimp3Session &) = delete;
  Gimp3Session &operator=(const Gimp3Session &) = delete;

  // A fresh file name inside the session's folder.
  std::string file(const std::string &name) const;
  // Writes bytes to a fresh file and returns its path.
  std::string write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const;
  static std::vector<uint8_t> read_bytes(const std::string &path);
  static std::string read_text(const std::string &path);

  // Puts a GEGL module into the session's own GEGL plug-in folder
  // ($XDG_DATA_HOME/gegl-0.4/plug-ins, XDG_DATA_HOME being private to the
  // session, so that no module of the user's is seen either way).
  void install_gegl_module(const std::string &path) const;

  // Adds one batch command (the prelude's helpers are defined in it) and
  // returns its index among the outcomes.
  int add(const std::string &command);
  // Runs every command in one GIMP start; false when GIMP itself failed or
  // a command failed, as GIMP 3 stops at the first failing command.
  bool run(int timeout_seconds = 600);
  // A file that exists once this session's GIMP has started and evaluates
  // its first command: what a dialog's answer waits for before its clock.
  std::string ready_marker() const { return file("gimp-ready"); }

  const std::vector<BatchOutcome> &outcomes() const { return outcomes_; }
  const std::string &log() const { return log_; }

 private:
  BatchLanguage language_;
  std::string folder_;
  std::vector<std::string> commands_;
  std::vector<BatchOutcome> outcomes_;
  std::string log_;
};

// Sample i of raw bytes holding samples of type T, as a drawable dumps them.
template <typename T>
T sample(const std::vector<uint8_t> &bytes, size_t i) {
  T value;
  std::memcpy(&value, bytes.data() + i * sizeof(T), sizeof(T));
  return value;
}

