// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed-seed sweep of random parameter tuples through the real PDB on
// small layers. The core, fed the same settings and bytes, says what each
// call must end with: the settings check's refusal, the operation's failure
// with its message and the layer unchanged, or success with the core's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/settings_validation.h"
#include "robustness_rows.h"

namespace {

constexpr int CASES = 240;
// Must not be zero: the shifts and xors would keep a zero state at zero for ever. Another seed
// gives other tuples, which must still reach all three statuses checked at the end of the sweep.
constexpr uint32_t SEED = 20261222;

// xorshift32: the same tuples on every platform and library.
struct Tuples {
  uint32_t state = SEED;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives 0 to n - 1; n must be positive, as the remainder by zero is undefined.
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  template <typename T, size_t N>
  T pick(const T (&values)[N]) {
    return values[below(static_cast<int>(N))];
  }
};

struct SweepCase {
  HostLayer layer;
  PluginCall call;
  LayerCase files;
};

// Each draw advances the shared state, so adding, removing or moving one changes all the tuples
// after it.
SweepCase random_case(Tuples &t) {
  // 0, 1 and 2 are listed twice, so about six draws in ten land on them.
  const int methods[] = {0, 0, 1, 1, 2, 2, -1, 3, 7, 99};
  // The two values near 1000.333 are neighbouring floats, 2^-14 apart, and 1e300 is beyond a
  // float's range.
  const double sigmas[] = {0.0, -1.0, 1e-30, 0.1, 0.7, 2.0, 5.5, 16.0, 64.0, 128.0, 300.0,
                           1000.33331298828125, 1000.3333740234375, 1e30, 1e300};
  const int degrees[] = {-1, 0, 1, 2, 3, 4, 5, 1000};
  const int counts[] = {0, 1, 14, 15, 16, 50, 200, 1000, 4000, -1, 2147483647};
  SweepCase c;
  c.layer = layer_of(1 + t.below(8), 1 + t.below(8), t.below(4), t.next());
  const int mask = t.below(4);  // none, black, white, a pattern
  if (mask > 0) {
    c.layer.mask = pattern_bytes(static_cast<size_t>(c.layer.width) * c.layer.height, t.next());
    // 1 becomes all 0, 2 all 255, and 3 keeps the pattern. The mask has one byte per pixel, so a
    // 5x3 layer gets 15.
    if (mask < 3) c.layer.mask.assign(c.layer.mask.size(), mask == 1 ? 0 : 255);
  }
  PluginCall &call = c.call;
  call.method = t.pick(methods);
  // One call in four passes -1, which core_expectation treats as no template; the others use the
  // layer as its own template.
  call.template_expr = t.below(4) == 0 ? "-1" : "layer";
  call.color_blur = t.below(2);
  // Two times in three the sigma is an ordinary one, from 0.1 to 10.09 in steps of 0.01; otherwise
  // it comes from the list of extremes.
  call.xsigma = t.below(3) == 0 ? t.pick(sigmas) : 0.1 + t.below(1000) / 100.0;
  call.ysigma = t.below(3) == 0 ? t.pick(sigmas) : 0.1 + t.below(1000) / 100.0;
  call.kpower = t.below(100) - 50.0;
  call.degree_x = t.pick(degrees);
  call.degree_y = t.pick(degrees);
  call.nsamples = t.pick(counts);
  call.copylf = t.below(3) - 1;
  return c;
}

struct Expected {
  int status = PDB_SUCCESS;
  std::string message;
  std::vector<uint8_t> pixels;
};

// The expected message is searched for inside the returned one, so a trailing line end kept here
// would have to be found there too.
std::string without_line_end(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The order of the checks decides the status: a colour call with invalid settings and no template
// expects PDB_CALLING_ERROR, because the settings are validated first.
Expected core_expectation(const SweepCase &c) {
  const FilterSettings settings = settings_of(c.call);
  Expected e;
  e.pixels = c.layer.pixels;
  const CoreStatus valid = validate_settings(operation_settings_of(settings));
  if (!valid.ok) return {PDB_CALLING_ERROR, valid.message, e.pixels};
  if (settings.method == METHOD_COLOR && c.call.template_expr == "-1")
    return {PDB_EXECUTION_ERROR, "Pellisand: no template layer was chosen for the colour adjustment", e.pixels};

  const CoreStatus status = core_result(c.layer, c.files.mask_after, settings, &e.pixels);
  // The layer's own pixels, not e.pixels, which core_result was given to write to.
  if (!status.ok) return {PDB_EXECUTION_ERROR, without_line_end(status.message), c.layer.pixels};
  return e;
}

class RobustnessSweepHost : public ::testing::Test {
 protected:
  // All cases are queued before the single run, and the tests then only read what it left. The
  // index in the name keeps the cases apart.
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    Tuples tuples;
    for (int i = 0; i < CASES; ++i) {
      SweepCase c = random_case(tuples);
      c.files = add_layer_case(*session, "sweep" + std::to_string(i), c.layer, c.call);
      cases.push_back(std::move(c));
    }
    ran = session->run(900);
  }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override { ASSERT_TRUE(ran) << session->log(); }

  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<SweepCase> cases;
  static inline bool ran = false;
};

TEST_F(RobustnessSweepHost, EveryTupleEndsAsTheCoreSays) {
  int outcomes[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < cases.size(); ++i) {
    const SweepCase &c = cases[i];
    // A failure prints the whole call with the layer's size and type, enough to repeat that tuple
    // alone.
    SCOPED_TRACE("tuple " + std::to_string(i) + ": " + call_expression("", "img", "layer", c.call) + " on " +
                 std::to_string(c.layer.width) + "x" + std::to_string(c.layer.height) + " type " +
                 std::to_string(c.layer.type) + (c.layer.mask.empty() ? "" : " with mask"));
    EXPECT_TRUE(session->outcomes()[c.files.command].ok) << session->outcomes()[c.files.command].error;
    const Expected expected = core_expectation(c);
    const CallResult result = GimpSession::read_call_result(c.files.result);
    EXPECT_EQ(result.status, expected.status) << result.message;
    // The status indexes the four counters, so one outside 0..3 is not counted; the comparison
    // above has already reported it.
    if (result.status >= 0 && result.status < 4) ++outcomes[result.status];
    // A success returns the status alone, one value; a failure returns the message as a second.
    if (expected.message.empty()) {
      EXPECT_EQ(result.values, 1) << result.message;
    } else {
      EXPECT_EQ(result.values, 2);
      EXPECT_NE(result.message.find(expected.message), std::string::npos) << result.message;
    }
    EXPECT_EQ(first_difference(expected.pixels, GimpSession::read_bytes(c.files.layer_after), c.layer.width,
                               bytes_per_pixel(c.layer.type)),
              "");
  }
  // The tuples reach every outcome, so none of the checks above is vacuous.
  EXPECT_GT(outcomes[PDB_SUCCESS], 0);
  EXPECT_GT(outcomes[PDB_CALLING_ERROR], 0);
  EXPECT_GT(outcomes[PDB_EXECUTION_ERROR], 0);
}

// One log serves the whole session, so this covers all the tuples at once.
TEST_F(RobustnessSweepHost, NoPlugInCrashedOrWasKilled) { EXPECT_EQ(crash_lines(session->log()), ""); }

}  // namespace
