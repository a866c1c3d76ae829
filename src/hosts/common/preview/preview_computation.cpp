// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/preview_computation.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "core/operations/refusals.h"
#include "core/planes/memory_limit.h"
#include "run/checked_run.h"

uint64_t preview_blur_budget() { return usable_memory_bytes() / 4; }

// The operations' host inside the worker: the layer as read at the start,
// the template as handed over, and results stored under the lock.
class PreviewComputation::Host : public LayerHost {
 public:
  // The template is borrowed: it must stay in place until the computation ends, which holds
  // because work() replaces it only between computations.
  Host(PreviewComputation &owner, const Template *templ) : owner_(owner), template_(templ) {}

  CoreStatus read_layer(LayerRole role, LayerImage *image) override {
    if (role == LayerRole::LAYER) {
      *image = copy_layer_image(owner_.source_);
      return CoreStatus{};
    }
    if (!template_) return core_failure(unchanged_layer(template_problem(LayerFacts())));
    // A failed template read is kept with its status and reported again for each computation that
    // needs it.
    if (!template_->read.ok) return template_->read;
    *image = copy_layer_image(template_->image);
    return CoreStatus{};
  }
  std::vector<float> read_mask(LayerRole role, int width, int height) override {
    const std::vector<float> *mask = &owner_.source_mask_;
    if (role == LayerRole::TEMPLATE) mask = template_ ? &template_->weights : nullptr;
    // A mask that does not match the image size gives empty weights, the same as no mask.
    if (!mask || mask->size() != static_cast<size_t>(width) * height) return std::vector<float>();
    return *mask;
  }
  CoreStatus write_result(const LayerImage &image) override { return owner_.store_result(image); }
  void report_progress(double position) override {
    if (owner_.progress_) owner_.progress_(position);
  }
  int thread_count() override { return owner_.threads_; }
  // Relaxed order is enough for a mere hint to stop; store_result checks the flag again under the
  // lock before it keeps anything.
  bool still_wanted() override { return !owner_.cancelled_.load(std::memory_order_relaxed); }

 private:
  PreviewComputation &owner_;
  const Template *template_;
};

// The thread starts inside the initialiser list, so the members work() uses must be declared
// before worker_ in the class.
PreviewComputation::PreviewComputation(LayerImage layer, std::vector<float> layer_mask, int threads,
                                       std::chrono::milliseconds pause, Settled settled, ProgressFn progress,
                                       uint64_t blur_budget)
    : pause_(pause),
      settled_(std::move(settled)),
      source_(std::move(layer)),
      source_mask_(std::move(layer_mask)),
      threads_(threads),
      progress_(std::move(progress)),
      layer_planes_(blur_budget),
      worker_([this] { work(); }) {}

PreviewComputation::~PreviewComputation() { stop(); }

// Can be called twice, as take_result and then the destructor do: the second call finds no thread
// to join. Never call it from the worker, for example through settled_, since a thread cannot join
// itself.
void PreviewComputation::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    pending_.reset();
    cancel_running();
  }
  // The lock is released by now, because the worker needs it to wake and return.
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Call with mutex_ held. It only raises the flag; the computation ends when it next asks
// still_wanted().
void PreviewComputation::cancel_running() {
  if (running_) cancelled_.store(true, std::memory_order_relaxed);
}

void PreviewComputation::set_template(int32_t layer, int32_t mask, const CoreStatus &read, LayerImage image,
                                      std::vector<float> weights) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The template waits here because the worker may be reading current_template_ without the lock.
  // Its histograms start empty, as the old ones belong to another image.
  next_template_ = Template{layer, mask, read, std::move(image), std::move(weights), KeptHistograms()};
  // The ids are kept separately, since next_template_ is emptied once the worker takes it.
  template_layer_ = layer;
  template_mask_ = mask;
  have_template_ = true;
}

bool PreviewComputation::has_template(int32_t layer, int32_t mask) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return have_template_ && template_layer_ == layer && template_mask_ == mask;
}

void PreviewComputation::request(const PreviewKey &key) {
  bool settled_now = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latest_ = key;
    pending_if_kept_ = false;
    // The same result is already on its way, so it runs on. After requests A, B, A, the first A
    // was cancelled by B and does not count; A is queued afresh.
    if (running_ && !cancelled_ && same_result(*running_, key)) {
      pending_.reset();
      return;
    }
    cancel_running();
    if (outcome_.have && same_result(outcome_.key, key)) {
      pending_.reset();
      settled_now = true;
    } else {
      pending_ = key;
      requested_at_ = std::chrono::steady_clock::now();
    }
  }
  wake_.notify_all();
  // Called without the lock and on the requester's thread, so the callback can read the outcome
  // without a deadlock.
  if (settled_now && settled_) settled_();
}

// Compares with the latest request, so it is also true during the pause. A stored failure counts
// as settled.
bool PreviewComputation::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latest_ && !(outcome_.have && same_result(outcome_.key, *latest_));
}

void PreviewComputation::read_latest(
    const std::function<void(const PreviewOutcome &, const LayerImage &)> &read) const {
  // The lock is held while `read` runs, so it must not call a method here that locks. Before the
  // first result, and after a failure, it gets the source layer.
  std::lock_guard<std::mutex> lock(mutex_);
  const bool have_result = outcome_.have && outcome_.status.ok && result_.sample_count() > 0;
  read(outcome_, have_result ? result_ : source_);
}

// Waits for the result of `key`, then ends the worker for good, so later requests are not
// computed. False means that the caller has no result to use.
bool PreviewComputation::take_result(const PreviewKey &key, LayerImage *result) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool coming = (pending_ && same_result(*pending_, key)) ||
                        (running_ && !cancelled_ && same_result(*running_, key));
    const bool stored = outcome_.have && same_result(outcome_.key, key);
    if (!coming) {
      cancel_running();
      pending_.reset();
      if (!stored) {
        pending_ = key;
        // With nothing coming or stored, the worker computes this key only if the kept blurs cover
        // it; otherwise it skips it and this method returns false.
        pending_if_kept_ = true;
      }
    }
    hurry_ = true;
    wake_.notify_all();
    // The worker notifies after clearing running_, which ends this wait.
    wake_.wait(lock, [&] { return !pending_ && !running_; });
  }
  stop();
  // The worker has been joined, so these members can be read and moved from without the lock.
  if (!outcome_.have || !outcome_.status.ok || !same_result(outcome_.key, key) || result_.sample_count() == 0)
    return false;
  *result = std::move(result_);
  return true;
}

CoreStatus PreviewComputation::store_result(const LayerImage &image) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A request that came after the operation's last check is not shown this result.
  if (cancelled_) return cancelled();
  // Bytes or levels, as the layer's precision gives them.
  result_ = copy_layer_image(image);
  // running_ stays set for the whole computation, so it names the key this image belongs to.
  outcome_ = PreviewOutcome{true, *running_, CoreStatus{}};
  return CoreStatus{};
}

CoreStatus PreviewComputation::compute(const PreviewKey &key) {
  // A template read for other ids is none for this key.
  const bool template_fits = current_template_ && current_template_->layer == key.template_layer &&
                             current_template_->mask == key.template_mask;
  // With a null template, an operation that reads one gets the refusal from read_layer.
  Host host(*this, template_fits ? &*current_template_ : nullptr);
  KeptBlurs kept = kept_blurs();
  if (template_fits) kept.template_histograms = &current_template_->histograms;
  // The pane read the template and refused it as OK's run would.
  return outcome_status(checked_run(key.settings, LayerFacts(), source_.width, source_.height,
                                    [&] { return run_operation(host, key.settings, kept); }));
}

KeptBlurs PreviewComputation::kept_blurs() {
  KeptBlurs kept;
  kept.layer_planes = &layer_planes_;
  kept.layer_histograms = &layer_histograms_;
  return kept;
}

bool PreviewComputation::blurs_kept_for(const PreviewKey &key) {
  // As the host's read_mask gives the mask to the operations.
  const bool masked =
      !source_mask_.empty() && source_mask_.size() == static_cast<size_t>(source_.width) * source_.height;
  // The mask counts only if its size fits, so blurs made with and without weights are not
  // confused.
  return kept_blurs_cover(kept_blurs(), key.settings, source_.width, source_.height, channels_to_process(source_),
                          masked);
}

void PreviewComputation::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || pending_; });
    // The pause: each newer request moves the start on.
    while (!stopping_ && pending_ && !hurry_) {
      // With a pause of 300 ms, requests at 0 and 200 ms lead to one start at 500 ms.
      const auto due = requested_at_ + pause_;
      if (std::chrono::steady_clock::now() >= due) break;
      wake_.wait_until(lock, due);
    }
    if (stopping_) return;
    // The request may have been dropped during the pause, when its result turned out to be stored
    // already.
    if (!pending_) continue;
    running_ = pending_;
    pending_.reset();
    // Cleared under the same lock that sets running_, so a later cancel cannot be lost.
    cancelled_ = false;
    if (next_template_) {
      current_template_ = std::move(next_template_);
      next_template_.reset();
    }
    const PreviewKey key = *running_;
    const bool if_kept = pending_if_kept_;
    pending_if_kept_ = false;
    // Computing without the lock lets new requests come in and cancel this one.
    lock.unlock();
    const bool skipped = if_kept && !blurs_kept_for(key);
    const CoreStatus status = skipped ? CoreStatus{} : compute(key);
    lock.lock();
    // A skipped run has an ok status but no result, so it must not be announced.
    const bool stored = !cancelled_ && !skipped;
    // Successes were stored by write_result; failures show the layer unchanged.
    if (stored && !status.ok) outcome_ = PreviewOutcome{true, key, status};
    running_.reset();
    lock.unlock();
    wake_.notify_all();
    // Runs on the worker thread, after running_ is cleared and with the lock released.
    if (stored && settled_) settled_();
    lock.lock();
  }
}
