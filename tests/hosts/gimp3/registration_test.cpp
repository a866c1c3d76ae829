// SPDX-License-Identifier: GPL-3.0-or-later
// What GIMP 3 makes of plug-in-pellisand's registration: the texts and menu
// and each argument's name, type, default and range as the PDB reports them,
// in the order of positional calls, and which values a call may pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/planes/blur_kernel.h"
#include "gimp3_session.h"

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

struct RangeCase {
  const char *name;
  std::string argument;  // "#:name value"
  bool accepted;
};

void PrintTo(const RangeCase &c, std::ostream *out) { *out << c.argument; }

// GIMP refuses a value outside the declared range before the plug-in runs;
// the bounds themselves are accepted.
std::vector<RangeCase> range_cases() {
  const double largest = max_blur_sigma();
  return {
      {"largest_sigma", "#:xsigma " + scheme_float(largest), true},
      {"sigma_past_the_largest", "#:xsigma " + scheme_float(std::nextafter(largest, 1e9)), false},
      {"smallest_sigma", "#:ysigma " + scheme_float(std::numeric_limits<float>::denorm_min()), true},
      {"sigma_0", "#:ysigma 0.0", false},
      {"degree_4", "#:degree-x 4", true},
      {"degree_5", "#:degree-y 5", false},
      {"degree_negative", "#:degree-x -1", false},
      {"nsamples_15", "#:nsamples 15", true},
      {"nsamples_14", "#:nsamples 14", false},
      {"method_3", "#:method 3", false},
      {"method_negative", "#:method -1", false},
  };
}

// One GIMP start for every test here: the probe's facts and each range call.
struct Registration {
  std::string facts;
  std::map<std::string, std::string> range_results;  // case name to "accepted" or "refused"
};

const Registration &registration() {
  static const Registration r = [] {
    Registration r;
    Gimp3Session session;
    const std::string facts = session.file("facts");
    session.add("(pellisand-test-facts #:procedure-name \"plug-in-pellisand\" #:file " + scheme_string(facts) + ")");
    std::map<std::string, std::string> result_files;
    for (const RangeCase &c : range_cases()) {
      const std::string result = result_files[c.name] = session.file(std::string(c.name) + ".result");
      session.add("(let* ((img (pt-image 8 6 0 PRECISION-U8-NON-LINEAR))"
                  " (layer (car (gimp-layer-new img \"layer\" 8 6 RGB-IMAGE 100 LAYER-MODE-NORMAL))))"
                  " (gimp-image-insert-layer img layer 0 0)"
                  " (pt-write " + scheme_string(result) +
                  " (catch \"refused\" (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img"
                  " #:drawables (vector layer) " + c.argument + ") \"accepted\"))"
                  " (gimp-image-delete img))");
    }
    EXPECT_TRUE(session.run()) << session.log();
    r.facts = Gimp3Session::read_text(facts);
    for (const auto &[name, path] : result_files) r.range_results[name] = Gimp3Session::read_text(path);
    return r;
  }();
  return r;
}

// The lines of the facts starting with `key `, without the key.
std::vector<std::string> facts_of(const std::string &key) {
  std::vector<std::string> values;
  std::istringstream lines(registration().facts);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, key.size() + 1, key + " ") == 0) values.push_back(line.substr(key.size() + 1));
  return values;
}

struct TextFact {
  const char *key;
  const char *value;
};

class ProcedureTextTest : public testing::TestWithParam<TextFact> {};

TEST_P(ProcedureTextTest, IsAsRegistered) {
  EXPECT_EQ(facts_of(GetParam().key), std::vector<std::string>{GetParam().value}) << registration().facts;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProcedureTextTest,
    testing::Values(TextFact{"menu-label", "Pellisand..."}, TextFact{"menu-path", "<Image>/Filters/Map"},
                    TextFact{"image-types", "RGB*, GRAY*"}, TextFact{"blurb", "Pellisand"},
                    TextFact{"help", "Useful operations to convert photos into textures"},
                    TextFact{"authors", "The Pellisand developers"},
                    TextFact{"copyright", "The Pellisand developers"}, TextFact{"date", "2026"}),
    [](const testing::TestParamInfo<TextFact> &info) {
      std::string name = info.param.key;
      for (char &c : name)
        if (c == '-') c = '_';
      return name;
    });

// Positional callers depend on the order, named callers on the names, and
// callers that leave arguments out on the defaults; the sigma range is the
// float range the blur takes.
TEST(Registration, ArgumentsAreInOrderWithTheirDefaultsAndRanges) {
  const std::string sigma = "GParamDouble 64 " + number(std::numeric_limits<float>::denorm_min()) + " " +
                            number(max_blur_sigma());
  const std::vector<std::string> expected = {
      "run-mode GParamEnum",
      "image GimpParamImage",
      "drawables GimpParamCoreObjectArray",
      "method GParamInt 2 0 2",
      "template GimpParamDrawable none-ok",
      "color-blur GParamBoolean false",
      "xsigma " + sigma,
      "ysigma " + sigma,
      "degree-x GParamInt 3 0 4",
      "degree-y GParamInt 3 0 4",
      "nsamples GParamInt 10000 15 2147483647",
      "correction GimpParamChoice",
      "strength GParamDouble 100 0 100",
      "tile GParamBoolean false",
      "editable GParamBoolean false",
  };
  EXPECT_EQ(facts_of("argument"), expected) << registration().facts;
}

// Scripts and the procedure browser show these texts, word for word as in
// GIMP 2.10's plug-in-pellisand-extended (editable is GIMP 3's own); GIMP 3 itself describes run-mode, image and drawables, and
// shows no aux argument (kpower, copylf) to other procedures.
TEST(Registration, ArgumentsHaveTheirDescriptions) {
  const std::vector<std::string> expected = {
      "method Operation type (0 - color correction, 1,2 lowpass filter)",
      "template Template layer",
      "color-blur Blur image and template before adjustment",
      "xsigma The width (X sigma) of blur kernel",
      "ysigma The height (Y sigma) of blur kernel",
      "degree-x The degree of polynome (X)",
      "degree-y The degree of polynome (Y)",
      "nsamples The number of samples",
      "correction How the low frequencies are taken out (0 - subtract them, 1 - divide by them)",
      "strength How much of the change is applied, in percent",
      "tile The layer is one tile of a repeating pattern: wrap around its edges (0 - off, 1 - on)",
      "editable Keep the high-pass editable: append it to the layer as the non-destructive filter "
      "pellisand:highpass instead of writing pixels (the colour adjustment as pellisand:color-match, with the "
      "template's histograms as measured now)",
  };
  std::vector<std::string> ours = facts_of("argument-text");
  ours.erase(ours.begin(), ours.begin() + 3);
  EXPECT_EQ(ours, expected) << registration().facts;
}

class ArgumentRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ArgumentRangeTest, IsAcceptedOnlyWithinTheDeclaredRange) {
  const auto found = registration().range_results.find(GetParam().name);
  ASSERT_NE(found, registration().range_results.end());
  EXPECT_EQ(found->second, GetParam().accepted ? "\"accepted\"" : "\"refused\"") << GetParam().argument;
}

INSTANTIATE_TEST_SUITE_P(Bounds, ArgumentRangeTest, testing::ValuesIn(range_cases()),
                         [](const testing::TestParamInfo<RangeCase> &info) { return info.param.name; });

}  // namespace
