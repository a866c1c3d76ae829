// SPDX-License-Identifier: GPL-3.0-or-later
// The Script-Fu text of a GIMP batch session: settings once, then one
// guarded step per file. Every path in it is a plain name the batch tool
// made (links to the user's files), so no file name reaches the script.
// Each step writes "ok-N" only after its save returned, and "error-N"
// with the error text otherwise: outcomes come from those files, never
// from GIMP's messages.
#pragma once

#include <string>
#include <vector>

#include "core/settings/operation_settings.h"

struct GimpStep {
  std::string input;   // a link to the input
  std::string output;  // where the result is saved (its extension picks the format)
  std::string format;  // "png", "jpeg" or another extension for gimp-file-save
  int jpeg_quality;    // used when format is "jpeg"
};

struct GimpRun {
  OperationSettings settings;
  std::string template_path;  // empty: none
  std::string mask_path;
  std::string template_mask_path;
  std::string marker_folder;
  std::vector<GimpStep> steps;
};

std::string scheme_string(const std::string &text);

// The whole script for one session of GIMP 2.10 (`gimp_major` 2) or
// GIMP 3 (3), whose Script-Fu dialects differ.
std::string gimp_script(int gimp_major, const GimpRun &run);
