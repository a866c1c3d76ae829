// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in engine: one file through the core exactly as one plug-in
// call processes a layer with the file's pixels, no GIMP involved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/codecs/image_file.h"
#include "batch/plan/batch_options.h"
#include "batch/plan/file_outcome.h"
#include "batch/plan/file_plan.h"
#include "core/planes/core_status.h"

class BuiltinEngine {
 public:
  // `threads`: the core threads of each file's call.
  BuiltinEngine(const BatchOptions &options, const FilePlan &plan, int threads);
  FileOutcome process(const PlannedFile &file);

 private:
  CoreStatus load_template();
  CoreStatus layer_mask_for(int width, int height, std::vector<float> *weights);

  const BatchOptions &options_;
  std::vector<std::string> protected_paths_;
  int threads_;
  // The template is read once and kept for every file.
  bool template_tried_ = false;
  CoreStatus template_status_;
  ImageFile template_;
  std::vector<float> template_mask_;
  // The layer mask, read for the size of the last file that took it.
  std::vector<float> mask_;
  int mask_width_ = -1;
  int mask_height_ = -1;
};
