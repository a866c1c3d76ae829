// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of a run: on a terminal one progress line (files done
// of total, the current file, the time left), otherwise a plain line per
// file; then a summary of files written, skipped, failed with their reasons,
// and the time, split into decode, compute and encode.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/plan/file_outcome.h"

// A file name fit for one line: control bytes written as escapes.
std::string printable_name(const std::string &name);

// One file's end, as --report lists it.
struct FileRecord {
  std::string input, target;
  enum Kind { WRITTEN, SKIPPED, FAILED } kind;
  FileOutcome outcome;
};

class RunReport {
 public:
  RunReport(size_t total, bool terminal, std::FILE *out);
  void started(const std::string &input);
  void finished(const std::string &input, const std::string &target, const FileOutcome &outcome);
  // A result already there, left alone by --skip-existing.
  void skipped(const std::string &input, const std::string &target);
  void tick();
  // Prints the summary; returns the exit status: 0 every file written, 1 not.
  int summary(const std::string &output_folder);
  // The summary of a run stopped by a signal; returns 128 + its number,
  // the status of a program the signal ended.
  int interrupted(int signal_number, const std::string &output_folder);

  const std::vector<FileRecord> &records() const { return records_; }
  double elapsed_seconds() const;

 private:
  void draw_progress();
  void clear_progress();

  size_t total_;
  bool terminal_;
  std::FILE *out_;
  std::chrono::steady_clock::time_point start_;
  size_t done_ = 0, written_ = 0, skipped_ = 0;
  std::vector<FileRecord> records_;
  std::string current_;
  std::vector<std::string> failures_;
  double decode_ = 0, core_ = 0, encode_ = 0;
};
