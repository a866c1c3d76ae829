// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/preview_controller.h"

#include <utility>

// Runs a pane's live preview by carrying keys from the pane to a worker-backed computation and
// news of finished results back to the pane. A refresh builds the key, supplies the template first
// where the method needs one, and then requests. The worker's callback just queues; settled later
// updates the pane on the main loop. After stop has reset the computation, refresh, settled and
// read_shown return without effect, but finish needs it still there.
PreviewController::PreviewController(PreviewPaneSide &side, LayerImage layer, std::vector<float> layer_mask,
                                     int threads, std::chrono::milliseconds pause)
    : side_(side),
      computation_(std::make_unique<PreviewComputation>(
          std::move(layer), std::move(layer_mask), threads, pause, [this] { side_.queue_settled(); },
          [this](double position) { progress_.store(position, std::memory_order_relaxed); })) {}

PreviewController::~PreviewController() { stop(); }

// Once the worker has stopped no new settled call comes; those still queued
// would find the controller gone.
void PreviewController::stop() {
  // The destructor after finish comes here a second time: there is nothing left to reset then, and
  // the drop is merely repeated.
  computation_.reset();
  side_.drop_queued_settled();
}

// Read here, on the main thread, the first time a key names it.
void PreviewController::provide_template(const PreviewKey &key) {
  if (computation_->has_template(key.template_layer, key.template_mask)) return;
  PreviewTemplate templ = side_.read_template();
  computation_->set_template(key.template_layer, key.template_mask, templ.read, std::move(templ.image),
                             std::move(templ.weights));
}

void PreviewController::refresh() {
  if (!computation_ || !side_.preview_on()) return;
  const PreviewKey key = side_.current_key();
  // The template must be handed over before the request, since the computation for this key relies
  // on it.
  if (key.settings.method == METHOD_COLOR) provide_template(key);
  // Back to "nothing told yet", so that the previous computation's position does not linger over
  // the new request.
  progress_.store(-1.0, std::memory_order_relaxed);
  computation_->request(key);
  side_.show_busy(computation_->busy());
}

void PreviewController::toggled() {
  if (side_.preview_on())
    refresh();
  else
    side_.show_busy(false);
}

void PreviewController::settled() {
  if (!computation_) return;
  side_.show_busy(computation_->busy());
  side_.redraw();
}

void PreviewController::read_shown(const std::function<void(const LayerImage &)> &read) const {
  if (!computation_) return;
  computation_->read_latest([&](const PreviewOutcome &, const LayerImage &pixels) { read(pixels); });
}

bool PreviewController::finish(LayerImage *result) {
  // Must come before stop, which destroys the computation that holds the result.
  const bool taken = computation_->take_result(side_.current_key(), result);
  stop();
  side_.show_busy(false);
  return taken;
}
