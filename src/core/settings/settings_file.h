// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files: a run's settings as lines of "key = value", named as
// pellisand-batch's options (setting_keys.h), with # comments. A flat list
// of numbers and words needs no more than that, any editor writes it, and
// reading it needs no library a plug-in would have to bring along.
#pragma once

#include <string>
#include <vector>

#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"

struct SettingsFileEntry {
  const ParameterInfo *row;  // one of named_settings()
  double value;              // the method's number, a choice's index, a switch as 0 or 1
  int line;
};

struct SettingsFileReading {
  // What is wrong, naming the file, the line and the key; empty when the
  // whole file was read. Nothing of a file with an error is to be used.
  std::string error;
  std::vector<SettingsFileEntry> entries;  // in the file's order

  const SettingsFileEntry *find(const ParameterInfo &row) const;
};

// Reads `bytes`, the contents of the file called `file_name` in messages.
// Every key must be a named setting, given once, with a value its row
// accepts; a switch or choice the file's own method ignores may only have
// its default.
SettingsFileReading read_settings_text(const std::string &file_name, const std::string &bytes);

// "FILE, line N", as messages place a line.
std::string settings_file_place(const std::string &file_name, int line);

// The file of `settings`: its method and every named setting a run of
// them reads, so that the file gives the same run wherever it is read.
std::string settings_file_text(const OperationSettings &settings);

// `current` with what the file names set: the file's method, or current's
// when it names none, decides which blur its sigmas go to.
OperationSettings settings_with_file(const OperationSettings &current, const SettingsFileReading &file);

// What the dialogs cannot show of a file read for `method` (their controls
// offer each row's dialog range and would clamp): a message naming the
// line and key, or nothing.
std::string beyond_dialog_ranges(const std::string &file_name, const SettingsFileReading &file, int32_t method);
