// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's computation shows, and hands to OK, exactly what an
// operation run on the same layer gives; a computation that a newer request
// stops is never shown.
#include "hosts/common/preview/preview_computation.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "preview_samples.h"
#include "run/run_operation.h"

namespace {

using namespace preview_test;

// Each test sends keys to a PreviewComputation built on a small layer, waits in SettledCalls until
// the computation reports back, and compares what read_latest and take_result give with a separate
// run of the operation. Preview bundles the computation with its counter and a template, and
// StoppedFromWithin adds a second request made from the progress callback. The pause decides who
// starts the work: with none a request does, with the long one only take_result can.
constexpr auto NO_PAUSE = std::chrono::milliseconds(0);
// Longer than any test: whatever starts before OK did not wait for it.
constexpr auto LONG_PAUSE = std::chrono::hours(1);

// Counts the settled calls and waits for them.
class SettledCalls {
 public:
  // The count rises under the same lock that wait_for checks it with, so a call arriving between
  // that check and the sleep is not lost.
  void operator()() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // Counts from construction, not from the last wait, so the second result is awaited with 2. A
  // timeout records a failure but returns only from this method; the test itself goes on.
  void wait_for(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only a guard against a hang; a correct preview settles in milliseconds.
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::minutes(2), [&] { return count_ >= count; }));
  }
  int count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// A copy of one reading, so that a test can compare it after the callback has ended.
struct Shown {
  PreviewOutcome outcome;
  std::vector<uint8_t> pixels;
};

Shown shown(const PreviewComputation &preview) {
  Shown s;
  preview.read_latest([&](const PreviewOutcome &outcome, const LayerImage &pixels) {
    s.outcome = outcome;
    s.pixels = bytes_of(pixels);
  });
  return s;
}

struct Preview {
  explicit Preview(std::chrono::milliseconds pause, ProgressFn progress = ProgressFn())
      : computation(pattern(1), std::vector<float>(), 2, pause, [this] { settled(); }, std::move(progress)) {
    // Set before any request, with the ids that key_of names and the pattern(2) that
    // operation_result uses by default, so colour keys find the same template on both sides.
    computation.set_template(TEMPLATE, TEMPLATE_MASK, CoreStatus{}, pattern(2), std::vector<float>());
  }
  // Declared before computation, hence built first and destroyed last: the computation's callback
  // uses it for as long as the computation exists.
  SettledCalls settled;
  PreviewComputation computation;
};

// A preview whose first computation, of `stopped`, is stopped from inside
// its own run by a request for `wanted`, so that the request surely comes
// while it works; constructed once that computation has settled.
struct StoppedFromWithin {
  StoppedFromWithin(const PreviewKey &stopped, const PreviewKey &wanted)
      : wanted(wanted), preview(NO_PAUSE, [this](double) {
          if (asked) return;
          // Set before the request, so later progress calls, among them those of the wanted
          // computation, do not ask again.
          asked = true;
          preview.computation.request(this->wanted);
        }) {
    preview.computation.request(stopped);
    // One settled call is enough, because the stopped computation must not make any; a test can
    // check that the count is still 1.
    preview.settled.wait_for(1);
  }
  const PreviewKey wanted;
  bool asked = false;
  // Comes last so that wanted and asked, which the progress callback uses, are ready before it and
  // outlive it.
  Preview preview;
};

struct MethodCase {
  const char *name;
  int32_t method;
  float sigma;
};
const MethodCase METHODS[] = {
    {"Gauss", METHOD_GAUSS, 3.0f}, {"Polynome", METHOD_POLYNOME, 4.0f}, {"colour", METHOD_COLOR, 1.5f}};

// Layers of every precision but 8 bits come as levels; the preview keeps and
// hands on the operation's levels for them.
TEST(PreviewComputation, ALevelLayerSettlesToTheOperationsLevels) {
  LayerImage levels = make_level_image(WIDTH, HEIGHT, RGB, false);
  const LayerImage bytes = pattern(1);
  // Maps bytes to levels from 0 to 1, for example 51 to 0.2, so this layer holds the same picture
  // as the 8-bit one.
  for (size_t i = 0; i < levels.sample_count(); ++i) levels.levels[i] = bytes.bytes[i] / 255.0f;
  const PreviewKey key = key_of(METHOD_GAUSS, 3.0f);
  MemoryLayerHost host;
  // The host needs its own copy, since levels is moved into the computation further down.
  host.layer = copy_layer_image(levels);
  ASSERT_TRUE(run_operation(host, key.settings).ok);

  SettledCalls settled;
  PreviewComputation computation(std::move(levels), std::vector<float>(), 2, NO_PAUSE, [&] { settled(); });
  computation.request(key);
  settled.wait_for(1);
  LayerImage result;
  ASSERT_TRUE(computation.take_result(key, &result));
  ASSERT_EQ(result.type, SampleType::LEVELS);
  // Compares the floats bit for bit, not within a tolerance. The type is asserted first because
  // levels is read only for a level image.
  EXPECT_EQ(0, std::memcmp(result.levels.get(), host.result.levels.get(), result.sample_count() * sizeof(float)));
}

TEST(PreviewComputation, ASettledPreviewShowsAndHandsOnTheOperationsResult) {
  for (const MethodCase &c : METHODS) {
    SCOPED_TRACE(c.name);
    const PreviewKey key = key_of(c.method, c.sigma);
    Preview preview(NO_PAUSE);
    preview.computation.request(key);
    preview.settled.wait_for(1);
    EXPECT_FALSE(preview.computation.busy());
    const Shown s = shown(preview.computation);
    EXPECT_TRUE(same_result(s.outcome.key, key));
    EXPECT_TRUE(s.outcome.status.ok) << s.outcome.status.message;
    const std::vector<uint8_t> expected = operation_result(key);
    EXPECT_EQ(s.pixels, expected);
    // Without this, an operation that merely copied the layer would pass the comparison above.
    EXPECT_NE(s.pixels, bytes_of(pattern(1))) << "nothing was processed";
    LayerImage result;
    ASSERT_TRUE(preview.computation.take_result(key, &result));
    EXPECT_EQ(bytes_of(result), expected);
  }
}

TEST(PreviewComputation, ANewSigmaReplacesTheShownResult) {
  Preview preview(NO_PAUSE);
  preview.computation.request(key_of(METHOD_GAUSS, 2.0f));
  preview.settled.wait_for(1);
  const std::vector<uint8_t> first = shown(preview.computation).pixels;
  preview.computation.request(key_of(METHOD_GAUSS, 5.0f));
  // The first result already counted as 1, so only 2 proves that the new one has arrived.
  preview.settled.wait_for(2);
  const Shown second = shown(preview.computation);
  EXPECT_EQ(second.outcome.key.settings.hp_xsigma, 5.0f);
  EXPECT_EQ(second.pixels, operation_result(key_of(METHOD_GAUSS, 5.0f)));
  EXPECT_NE(second.pixels, first);
}

TEST(PreviewComputation, AComputationStoppedByANewRequestIsNeverShown) {
  for (const MethodCase &c : METHODS) {
    SCOPED_TRACE(c.name);
    // The sigmas differ, 3 against 4 for Gauss, so the blur differs as well and the result for
    // stopped cannot be made from what wanted left behind.
    const PreviewKey stopped = key_of(c.method, c.sigma), wanted = key_of(c.method, c.sigma + 1.0f);
    StoppedFromWithin run(stopped, wanted);
    Preview &preview = run.preview;
    EXPECT_TRUE(run.asked);
    const Shown s = shown(preview.computation);
    EXPECT_TRUE(same_result(s.outcome.key, wanted));
    EXPECT_EQ(s.pixels, operation_result(wanted));
    LayerImage result;
    EXPECT_FALSE(preview.computation.take_result(stopped, &result));
    EXPECT_EQ(preview.settled.count(), 1) << "the stopped computation settled too";
  }
}

TEST(PreviewComputation, ABurstOfRequestsWithinThePauseComputesOnlyTheLast) {
  Preview preview(LONG_PAUSE);
  for (float sigma : {2.0f, 3.0f, 4.0f}) preview.computation.request(key_of(METHOD_GAUSS, sigma));
  // A request still waiting out its pause already counts as busy, although nothing has been
  // computed.
  EXPECT_TRUE(preview.computation.busy());
  EXPECT_FALSE(shown(preview.computation).outcome.have) << "started before the pause was over";
  // OK does not wait for the pause.
  LayerImage result;
  ASSERT_TRUE(preview.computation.take_result(key_of(METHOD_GAUSS, 4.0f), &result));
  EXPECT_EQ(bytes_of(result), operation_result(key_of(METHOD_GAUSS, 4.0f)));
  EXPECT_EQ(preview.settled.count(), 1);
}

TEST(PreviewComputation, OkWithAnotherBlurGetsNoResult) {
  Preview preview(NO_PAUSE);
  preview.computation.request(key_of(METHOD_GAUSS, 2.0f));
  preview.settled.wait_for(1);
  LayerImage result;
  // The sigma is what matters here: Polynome at the settled sigma of 2 could use the kept blur, at
  // 3 it cannot. The refusal must also leave result untouched.
  EXPECT_FALSE(preview.computation.take_result(key_of(METHOD_POLYNOME, 3.0f), &result));
  EXPECT_EQ(result.bytes, nullptr);
}

// Takes the key by value, so the edit does not reach the caller's key and the result can stand
// directly in a table.
PreviewKey changed(PreviewKey key, const std::function<void(PreviewKey &)> &change) {
  change(key);
  return key;
}

// A change that leaves the blur as it was: OK computes its result from the
// kept blur at once, and it is the operation's.
struct SameBlurCase {
  const char *name;
  PreviewKey settled;
  PreviewKey ok;
  uint32_t template_seed;  // of OK's template
};
// Each pair differs in its result but keeps the method's sigmas, which is what makes the kept blur
// usable.
const SameBlurCase SAME_BLUR[] = {
    {"Gauss: strength", key_of(METHOD_GAUSS, 3.0f),
     changed(key_of(METHOD_GAUSS, 3.0f), [](PreviewKey &k) { k.settings.strength = 30.0; }), 2},
    {"Gauss to Polynome", key_of(METHOD_GAUSS, 3.0f), key_of(METHOD_POLYNOME, 3.0f), 2},
    {"Polynome: degree", key_of(METHOD_POLYNOME, 4.0f),
     changed(key_of(METHOD_POLYNOME, 4.0f), [](PreviewKey &k) { k.settings.degree_y = 1; }), 2},
    {"colour: template", key_of(METHOD_COLOR, 1.5f),
     changed(key_of(METHOD_COLOR, 1.5f), [](PreviewKey &k) { k.template_layer = TEMPLATE + 1; }), 3},
};

TEST(PreviewComputation, OkWithOtherSettingsOnTheKeptBlurGetsTheOperationsResult) {
  for (const SameBlurCase &c : SAME_BLUR) {
    SCOPED_TRACE(c.name);
    Preview preview(NO_PAUSE);
    preview.computation.request(c.settled);
    preview.settled.wait_for(1);
    // Replaces the template after the blur is kept. Only the colour case names TEMPLATE + 1 and so
    // needs pattern(3); the high-pass cases do not read a template.
    preview.computation.set_template(TEMPLATE + 1, TEMPLATE_MASK, CoreStatus{}, pattern(3), std::vector<float>());
    LayerImage result;
    ASSERT_TRUE(preview.computation.take_result(c.ok, &result));
    EXPECT_EQ(bytes_of(result), operation_result(c.ok, c.template_seed));
  }
}

// No plane is kept: OK's run is the host's own.
TEST(PreviewComputation, WithoutABudgetOkGetsNoResultForOtherSettings) {
  SettledCalls settled;
  // The final 0 is the budget for kept planes. The degree change below succeeds in the table above
  // with the default budget, so the budget alone makes the difference.
  PreviewComputation computation(pattern(1), std::vector<float>(), 2, NO_PAUSE, [&] { settled(); }, ProgressFn(),
                                 0);
  computation.request(key_of(METHOD_POLYNOME, 4.0f));
  settled.wait_for(1);
  LayerImage result;
  EXPECT_FALSE(computation.take_result(
      changed(key_of(METHOD_POLYNOME, 4.0f), [](PreviewKey &k) { k.settings.degree_y = 1; }), &result));
}

// Stopped halfway through its first blur by a request with the same blur,
// which must blur anew rather than take what the stopped one left.
TEST(PreviewComputation, AStoppedComputationLeavesNoBlurBehind) {
  for (const MethodCase &c : METHODS) {
    SCOPED_TRACE(c.name);
    const PreviewKey stopped = key_of(c.method, c.sigma);
    // Keeps the sigmas, so a leftover blur would look usable, while the new strength makes the
    // wanted result differ for every method.
    const PreviewKey wanted = changed(stopped, [](PreviewKey &k) {
      k.settings.strength = 50.0;
      k.settings.degree_y = 1;
    });
    const StoppedFromWithin run(stopped, wanted);
    ASSERT_TRUE(run.asked);
    EXPECT_EQ(shown(run.preview.computation).pixels, operation_result(wanted));
  }
}

TEST(PreviewComputation, ARefusedRunShowsTheLayerUnchangedAndHandsNothingOn) {
  struct RefusedCase {
    const char *name;
    PreviewKey key;
    bool template_unreadable;
  };
  // The preview is only given TEMPLATE, so this key names a template it has never received.
  PreviewKey other_template = key_of(METHOD_COLOR, 1.0f);
  other_template.template_layer = TEMPLATE + 1;
  const RefusedCase cases[] = {{"sigma beyond the kernel", key_of(METHOD_GAUSS, 2000.0f), false},
                               {"template never read", other_template, false},
                               {"template unreadable", key_of(METHOD_COLOR, 1.0f), true}};
  for (const RefusedCase &c : cases) {
    SCOPED_TRACE(c.name);
    Preview preview(NO_PAUSE);
    // Overwrites the good template that Preview's constructor set under the same ids.
    if (c.template_unreadable)
      preview.computation.set_template(TEMPLATE, TEMPLATE_MASK, core_failure("unreadable"), LayerImage(),
                                       std::vector<float>());
    preview.computation.request(c.key);
    // A refused run settles like a successful one; otherwise this wait would time out.
    preview.settled.wait_for(1);
    const Shown s = shown(preview.computation);
    EXPECT_FALSE(s.outcome.status.ok);
    EXPECT_EQ(s.pixels, bytes_of(pattern(1)));
    LayerImage result;
    EXPECT_FALSE(preview.computation.take_result(c.key, &result));
  }
}

}  // namespace
