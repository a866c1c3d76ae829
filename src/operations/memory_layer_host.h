// A host whose layers are images in memory: for the batch tool, the
// dialog's preview and the tests, which run the operations exactly as a
// plug-in call does, without GIMP.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "operations/layer_host.h"
#include "planes/progress.h"

// Copies, so that the same image can serve as layer and template.
LayerImage copy_layer_image(const LayerImage &image);

class MemoryLayerHost : public LayerHost {
 public:
  LayerImage layer;
  std::vector<float> layer_mask;  // empty: none
  // No template: a template of 0 channels, refused with `template_problem`.
  LayerImage template_image;
  std::vector<float> template_mask;
  std::string template_problem = "no template layer was chosen for the colour adjustment";
  int threads = 0;
  ProgressFn progress;
  // Set from any thread to stop the operation; nothing is written then.
  std::atomic<bool> cancel{false};

  // Filled by write_result.
  LayerImage result;
  bool written = false;

  CoreStatus read_layer(LayerRole role, LayerImage *image) override;
  std::vector<float> read_mask(LayerRole role, int width, int height) override;
  CoreStatus write_result(const LayerImage &image) override;
  void report_progress(double position) override {
    if (progress) progress(position);
  }
  int thread_count() override { return threads; }
  bool still_wanted() override { return !cancel.load(std::memory_order_relaxed); }
};
