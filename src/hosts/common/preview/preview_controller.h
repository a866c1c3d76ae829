// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview as both dialogs run it, without their toolkits: which
// key to request and when, the template read the first time a key names it,
// the busy row, the pixels to draw once a computation settles, OK's reuse
// of a settled result, and a teardown that leaves no settled call queued.
// The pane's own side (settings, widgets, main loop) comes through a
// PreviewPaneSide; every call comes from the main loop.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "hosts/common/preview/preview_computation.h"
#include "hosts/common/preview/preview_pane_side.h"

// Long enough to cover the keystrokes and spin clicks of one edit.
constexpr std::chrono::milliseconds EDIT_PAUSE(150);

class PreviewController {
 public:
  // `layer` and `layer_mask` as read when the dialog opened, `threads` as
  // the host's thread_count(). `side` must outlive the controller. Requests
  // nothing yet: the pane calls refresh once its widgets exist.
  PreviewController(PreviewPaneSide &side, LayerImage layer, std::vector<float> layer_mask, int threads,
                    std::chrono::milliseconds pause = EDIT_PAUSE);
  // Stops the worker, then drops the settled calls it queued.
  ~PreviewController();
  PreviewController(const PreviewController &) = delete;
  PreviewController &operator=(const PreviewController &) = delete;

  // The settings may have changed: requests their result while the preview is on.
  void refresh();
  // The "Preview" toggle changed.
  void toggled();
  // The queued call, on the main loop: the busy row and the drawing follow
  // the computation.
  void settled();

  // How far the computation under way has come, 0..1, or negative while
  // it has told nothing (the colour adjustment tells nothing).
  double progress() const { return progress_.load(std::memory_order_relaxed); }

  // Calls `read` with the pixels to draw: the latest result, or the layer
  // as read while there is none or it failed. Not once OK has finished.
  void read_shown(const std::function<void(const LayerImage &)> &read) const;

  // For OK: moves the result into `result` when it is the one for the
  // settings as they are now (waiting for it when it is on its way), then
  // stops as the destructor does. Returns whether it did.
  bool finish(LayerImage *result);

 private:
  void provide_template(const PreviewKey &key);
  void stop();

  PreviewPaneSide &side_;
  std::atomic<double> progress_{-1.0};  // set by the worker
  std::unique_ptr<PreviewComputation> computation_;  // none once finished
};
