// SPDX-License-Identifier: GPL-3.0-or-later
// The controller both dialogs' panes share: it shows and hands to OK only
// results for the settings as they are, reads a template again only when
// another one is named, and leaves no settled call queued once the pane goes.
#include "hosts/common/preview/preview_controller.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "preview_samples.h"

namespace {

using namespace preview_test;

constexpr auto NO_PAUSE = std::chrono::milliseconds(0);
// Longer than any test: nothing is computed.
constexpr auto LONG_PAUSE = std::chrono::hours(1);

// A pane without widgets; the test's thread plays its main loop.
class FakePane : public PreviewPaneSide {
 public:
  PreviewKey key = key_of(METHOD_GAUSS, 2.0f);
  bool on = true;
  int template_reads = 0;
  bool busy_shown = false;
  int redraws = 0;

  PreviewKey current_key() override { return key; }
  PreviewTemplate read_template() override {
    ++template_reads;
    return PreviewTemplate{CoreStatus{}, pattern(2), std::vector<float>()};
  }
  bool preview_on() override { return on; }
  void show_busy(bool busy) override { busy_shown = busy; }
  void redraw() override { ++redraws; }
  void queue_settled() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++queued_;
    changed_.notify_all();
  }
  void drop_queued_settled() override {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = 0;
  }

  void wait_for_queued_call() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only a guard against a hang; a correct preview settles in milliseconds.
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::minutes(2), [&] { return queued_ > 0; }));
  }
  // One turn of the main loop.
  void run_queued_call(PreviewController &controller) {
    wait_for_queued_call();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --queued_;
    }
    controller.settled();
  }
  int queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int queued_ = 0;
};

std::vector<uint8_t> shown(const PreviewController &controller) {
  std::vector<uint8_t> pixels;
  controller.read_shown([&](const LayerImage &image) { pixels = bytes_of(image); });
  return pixels;
}

// A settled call left queued would run on a pane that is gone.
TEST(PreviewController, LeavesNoSettledCallQueuedWhenThePaneGoes) {
  struct TeardownCase {
    const char *name;
    bool ok_first;
  };
  for (const TeardownCase &c : {TeardownCase{"cancelled", false}, TeardownCase{"OK", true}}) {
    SCOPED_TRACE(c.name);
    FakePane pane;
    {
      PreviewController controller(pane, pattern(1), std::vector<float>(), 2, NO_PAUSE);
      controller.refresh();
      pane.wait_for_queued_call();
      LayerImage result;
      if (c.ok_first) {
        EXPECT_TRUE(controller.finish(&result));
        EXPECT_EQ(pane.queued(), 0);
      }
    }
    EXPECT_EQ(pane.queued(), 0);
  }
}

// The first result settles for sigma 2; the settings then become sigma 3,
// or keep the blur and change the strength alone.
TEST(PreviewController, ShowsAndHandsOnOnlyTheResultOfTheCurrentSettings) {
  struct EditCase {
    const char *name;
    bool off_while_edited;
    bool on_again;
    bool same_blur;
    bool taken;  // by OK, with the edited settings' result
  };
  const EditCase cases[] = {{"edited with the preview on", false, false, false, true},
                            {"edited with the preview off", true, false, false, false},
                            {"edited with the preview off, then turned on", true, true, false, true},
                            {"strength edited with the preview off", true, false, true, true}};
  const PreviewKey first = key_of(METHOD_GAUSS, 2.0f);
  for (const EditCase &c : cases) {
    SCOPED_TRACE(c.name);
    PreviewKey edited = key_of(METHOD_GAUSS, 3.0f);
    if (c.same_blur) {
      edited = first;
      edited.settings.strength = 40.0;
    }
    FakePane pane;
    pane.key = first;
    PreviewController controller(pane, pattern(1), std::vector<float>(), 2, NO_PAUSE);
    controller.refresh();
    pane.run_queued_call(controller);
    ASSERT_EQ(shown(controller), operation_result(first));
    if (c.off_while_edited) {
      pane.on = false;
      controller.toggled();
    }
    pane.key = edited;
    controller.refresh();
    if (c.on_again) {
      pane.on = true;
      controller.toggled();
    }
    if (pane.on) {
      pane.run_queued_call(controller);
      EXPECT_EQ(shown(controller), operation_result(edited));
      EXPECT_EQ(pane.redraws, 2);
    }
    EXPECT_FALSE(pane.busy_shown);
    LayerImage result;
    ASSERT_EQ(controller.finish(&result), c.taken);
    if (c.taken) {
      EXPECT_EQ(bytes_of(result), operation_result(edited));
    }
  }
}

TEST(PreviewController, ReadsATemplateOnlyWhenAnotherIsNamed) {
  PreviewKey other_layer = key_of(METHOD_COLOR, 1.0f), other_mask = key_of(METHOD_COLOR, 1.0f);
  other_layer.template_layer = TEMPLATE + 1;
  other_mask.template_mask = TEMPLATE + 2;
  struct TemplateCase {
    const char *name;
    std::vector<PreviewKey> keys;
    int reads;
  };
  const TemplateCase cases[] = {
      {"high-pass", {key_of(METHOD_GAUSS, 1.0f), key_of(METHOD_POLYNOME, 2.0f)}, 0},
      {"the same template, other sigmas", {key_of(METHOD_COLOR, 1.0f), key_of(METHOD_COLOR, 2.0f)}, 1},
      {"another template", {key_of(METHOD_COLOR, 1.0f), other_layer}, 2},
      {"the template's mask added", {key_of(METHOD_COLOR, 1.0f), other_mask}, 2}};
  for (const TemplateCase &c : cases) {
    SCOPED_TRACE(c.name);
    FakePane pane;
    PreviewController controller(pane, pattern(1), std::vector<float>(), 2, LONG_PAUSE);
    for (const PreviewKey &key : c.keys) {
      pane.key = key;
      controller.refresh();
    }
    EXPECT_EQ(pane.template_reads, c.reads);
  }
}

}  // namespace
