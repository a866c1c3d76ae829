// SPDX-License-Identifier: GPL-3.0-or-later
// A host whose layers are images in memory: for the batch tool, the
// dialog's preview and the tests, which run the operations exactly as a
// plug-in call does, without GIMP.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "core/operations/layer_host.h"
#include "core/operations/refusals.h"
#include "core/planes/progress.h"

// For a caller that must keep an image it hands to a host.
LayerImage copy_layer_image(const LayerImage &image);

// A read hands over the image (and then the mask) the host holds, and the
// result is taken over from the operation: a photo goes through without a
// copy. So each role is read once; a second read is refused, as the host no
// longer has the image.
class MemoryLayerHost : public LayerHost {
 public:
  LayerImage layer;
  std::vector<float> layer_mask;  // empty: none
  // The layer serves as its own template, with its mask, as a plug-in call
  // may choose: the template's read copies them, the layer being still to come.
  bool layer_is_template = false;
  // Else the template; of 0 channels when there is none, refused with
  // `template_problem`.
  LayerImage template_image;
  std::vector<float> template_mask;
  std::string template_problem = ::template_problem(LayerFacts());
  int threads = 0;
  ProgressFn progress;
  // Set from any thread to stop the operation; nothing is written then.
  std::atomic<bool> cancel{false};

  // Filled by write_result, or taken over by hand_over_result.
  LayerImage result;
  bool written = false;

  CoreStatus read_layer(LayerRole role, LayerImage *image) override;
  std::vector<float> read_mask(LayerRole role, int width, int height) override;
  CoreStatus write_result(const LayerImage &image) override;
  CoreStatus hand_over_result(LayerImage &&image) override;
  void report_progress(double position) override {
    if (progress) progress(position);
  }
  int thread_count() override { return threads; }
  bool still_wanted() override { return !cancel.load(std::memory_order_relaxed); }
};
