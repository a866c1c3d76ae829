// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/engine/builtin_engine.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "batch/codecs/image_codec.h"
#include "batch/plan/safe_target.h"
#include "core/operations/memory_layer_host.h"
#include "run/checked_run.h"
#include "run/run_operation.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

FileOutcome failed(FileOutcome outcome, const std::string &reason) {
  outcome.written = false;
  outcome.reason = reason;
  return outcome;
}

// Four inks and RGB with alpha have as many channels, which the core
// alone would match one to one.
std::string model_mismatch(const std::string &template_path, bool template_cmyk) {
  return template_cmyk ? "template " + template_path + " is a CMYK image and the file is not; inks match only inks"
                       : "the file is a CMYK image and template " + template_path + " is not; inks match only inks";
}

}  // namespace

BuiltinEngine::BuiltinEngine(const BatchOptions &options, const FilePlan &plan, int threads)
    : options_(options), threads_(threads) {
  for (const PlannedFile &f : plan.files) protected_paths_.push_back(f.input);
  for (const std::string *extra : {&options.template_path, &options.mask_path, &options.template_mask_path})
    if (!extra->empty()) protected_paths_.push_back(*extra);
}

CoreStatus BuiltinEngine::load_template() {
  if (template_tried_) return template_status_;
  template_tried_ = true;
  template_status_ = read_image_file(options_.template_path, &template_);
  if (!template_status_.ok) {
    template_status_.message = "template " + options_.template_path + " " + template_status_.message;
  } else if (!options_.template_mask_path.empty()) {
    template_status_ = read_mask_file(options_.template_mask_path, template_.width, template_.height,
                                      &template_mask_);
  }
  return template_status_;
}

CoreStatus BuiltinEngine::layer_mask_for(int width, int height, std::vector<float> *weights) {
  // One mask serves every file: it is read again only for a file of another
  // size, which it then refuses with the reader's message.
  if (width != mask_width_ || height != mask_height_) {
    std::vector<float> read;
    const CoreStatus status = read_mask_file(options_.mask_path, width, height, &read);
    if (!status.ok) return status;
    mask_ = std::move(read);
    mask_width_ = width;
    mask_height_ = height;
  }
  *weights = mask_;
  return CoreStatus{};
}

FileOutcome BuiltinEngine::process(const PlannedFile &file) {
  FileOutcome outcome;
  Clock::time_point start = Clock::now();
  MemoryLayerHost host;
  host.threads = threads_;
  ImageFile input;
  CoreStatus status = read_image_file(file.input, &input);
  if (!status.ok) return failed(outcome, status.message);
  host.layer = std::move(input.pixels);
  if (!options_.mask_path.empty()) {
    status = layer_mask_for(host.layer.width, host.layer.height, &host.layer_mask);
    if (!status.ok) return failed(outcome, status.message);
  }
  if (options_.settings.method == METHOD_COLOR) {
    status = load_template();
    if (!status.ok) return failed(outcome, status.message);
    if (template_.cmyk != input.cmyk) return failed(outcome, model_mismatch(options_.template_path, template_.cmyk));
    // Kept for the files to come: the host is given a copy to hand over.
    host.template_image = copy_layer_image(template_.pixels);
    host.template_mask = template_mask_;
  }
  outcome.decode_seconds = seconds_since(start);

  start = Clock::now();
  // As the plug-in answers in GIMP: a file that does not fit in memory
  // fails alone, and the worker goes on with the next file.
  const int width = host.layer.width, height = host.layer.height;  // the host hands the layer over
  status = outcome_status(checked_run(options_.settings, LayerFacts(), width, height,
                                      [&] { return run_operation(host, options_.settings); }));
  outcome.core_seconds = seconds_since(start);
  if (!status.ok) return failed(outcome, status.message);

  start = Clock::now();
  const std::string temporary = temporary_beside(file.target, ".tmp", &status);
  if (status.ok) {
    status = write_image_file(temporary, input, host.result, OutputChoices{options_.quality, options_.png_compression});
    if (status.ok) status = move_into_place(temporary, file.target, protected_paths_);
    else std::remove(temporary.c_str());
  }
  outcome.encode_seconds = seconds_since(start);
  if (!status.ok) return failed(outcome, status.message);
  outcome.written = true;
  return outcome;
}
