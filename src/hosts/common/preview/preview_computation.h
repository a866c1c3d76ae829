// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's live preview without its toolkit: the layer as read once when
// the dialog opened, one worker thread that computes the whole result as OK
// would, a pause before each start so that a burst of edits starts one
// computation, the cancellation of a computation nobody wants any more, and
// the last result kept with its key so that OK can write it, and the blurs
// of the layer kept between computations, so that a change that leaves the
// blur as it was (degrees, samples, correction, strength, Gauss or
// Polynome, the colour adjustment's template) skips it. Every call but
// the constructor's callbacks comes from the dialog's (main) thread; the
// callbacks come from the worker, and a toolkit's glue hops back to its main
// loop from them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "hosts/common/preview/preview_key.h"
#include "run/run_operation.h"

// The blurred planes a preview keeps between computations take at most a
// quarter of usable_memory_bytes() (an eighth of the machine's memory):
// room for them beside the layer, its result and a computation's own planes.
// Where a layer's planes need more, the channels beyond it are blurred anew.
uint64_t preview_blur_budget();

// The latest computation that ran to its end.
struct PreviewOutcome {
  bool have = false;  // false until the first one
  PreviewKey key;
  CoreStatus status;  // a failure (bad settings, no template, ...) shows the layer unchanged
};

class PreviewComputation {
 public:
  // After each computation that ran to its end and was stored (on the
  // worker), and when a request finds its result stored (on the caller).
  using Settled = std::function<void()>;

  // `threads` as the host's thread_count(); `progress` may be empty and is
  // told each computation's position; the kept planes take at most
  // `blur_budget` bytes.
  PreviewComputation(LayerImage layer, std::vector<float> layer_mask, int threads,
                     std::chrono::milliseconds pause, Settled settled, ProgressFn progress = ProgressFn(),
                     uint64_t blur_budget = preview_blur_budget());
  // Stops a running computation at its next check and waits for it.
  ~PreviewComputation();
  PreviewComputation(const PreviewComputation &) = delete;
  PreviewComputation &operator=(const PreviewComputation &) = delete;

  // The colour adjustment's template for keys naming `layer` and `mask`, as
  // the host read it (`read` failed: requests with it fail the same way).
  // Replaces the one before once no computation uses it.
  void set_template(int32_t layer, int32_t mask, const CoreStatus &read, LayerImage image,
                    std::vector<float> weights);
  bool has_template(int32_t layer, int32_t mask) const;

  // Wants the result for `key`: a computation for another key stops at once;
  // the new one starts once `pause` has passed without a newer request. A key
  // whose result is already stored settles at once; one already being
  // computed goes on.
  void request(const PreviewKey &key);

  // Whether the stored outcome is not yet that of the latest request.
  bool busy() const;

  // Calls `read` under the lock with the stored outcome and the pixels it
  // shows: the result, or the layer as read when there is none or it failed.
  void read_latest(const std::function<void(const PreviewOutcome &, const LayerImage &)> &read) const;

  // For OK: waits for `key` when it is pending (without the pause) or
  // running, or else, when its blurs are kept, computes it at once from
  // them; stops the worker, and moves the result into `result` when the
  // stored one is a success for `key`. Returns whether it did.
  bool take_result(const PreviewKey &key, LayerImage *result);

 private:
  class Host;
  void work();
  CoreStatus compute(const PreviewKey &key);
  KeptBlurs kept_blurs();  // the layer's stores
  bool blurs_kept_for(const PreviewKey &key);
  CoreStatus store_result(const LayerImage &image);
  void cancel_running();  // with the lock held
  void stop();

  const std::chrono::milliseconds pause_;
  const Settled settled_;
  const LayerImage source_;
  const std::vector<float> source_mask_;
  const int threads_;
  const ProgressFn progress_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<PreviewKey> pending_;
  std::chrono::steady_clock::time_point requested_at_;
  std::optional<PreviewKey> running_;
  // Set (under the lock) when the running computation is no longer wanted;
  // the core reads it between row blocks without the lock.
  std::atomic<bool> cancelled_{false};
  std::optional<PreviewKey> latest_;  // of the latest request
  bool hurry_ = false;
  // The pending key is OK's, to be computed only from kept blurs: without
  // them the host's own run costs as much.
  bool pending_if_kept_ = false;
  bool stopping_ = false;

  struct Template {
    int32_t layer = -1;
    int32_t mask = -1;
    CoreStatus read;
    LayerImage image;
    std::vector<float> weights;
    KeptHistograms histograms;  // the worker's, of this template
  };
  std::optional<Template> next_template_;  // handed to the worker between computations
  std::optional<Template> current_template_;  // the worker's own
  int32_t template_layer_ = -1, template_mask_ = -1;  // of the newest template given
  bool have_template_ = false;

  PreviewOutcome outcome_;
  LayerImage result_;

  // The worker's, of the layer as read.
  BlurredPlanes layer_planes_;
  KeptHistograms layer_histograms_;

  std::thread worker_;  // last: starts once everything above exists
};
