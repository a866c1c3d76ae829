// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass as GIMP 2.10 runs it, compared byte for byte with the core
// fed the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "host_case.h"

namespace {

// Width and height differ, so a mix-up of the two would change the result.
constexpr int WIDTH = 29;
constexpr int HEIGHT = 19;

HostLayer make_layer(int type, bool with_mask, uint32_t seed) {
  HostLayer l = layer_of(WIDTH, HEIGHT, type, seed);
  if (with_mask) {
    // A mask with a black band and grey levels, so weights and validity both matter.
    l.mask.resize(static_cast<size_t>(WIDTH) * HEIGHT);
    // Columns 0 to 5 are black. The others hold 40 + 7 * y, from 40 in the top row to 166 in row
    // 18, so the values stay within a byte.
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) l.mask[y * WIDTH + x] = x < 6 ? 0 : static_cast<uint8_t>(40 + 7 * y);
  }
  return l;
}

// The core's side of a comparison. `mask_after` is the path of the dumped mask, empty for none. A
// core failure is recorded as a test failure, but the pixels are still returned.
std::vector<uint8_t> core_highpass(const HostLayer &layer, const std::string &mask_after,
                                   const FilterSettings &settings) {
  std::vector<uint8_t> pixels;
  const CoreStatus status = core_result(layer, mask_after, settings, &pixels);
  EXPECT_TRUE(status.ok) << status.message;
  return pixels;
}

// Keeps the input beside the output paths, because the expected bytes are computed in the test,
// after GIMP has run.
struct MethodCase {
  std::string name;
  HostLayer layer;
  PluginCall call;
  LayerCase files;
};

// A 72-byte record for gimp-procedural-db-set-data, as a Scheme vector.
std::string record_vector(const FilterSettings &s, size_t size) {
  // The size may differ from the struct's: a smaller one cuts the record's end off and a larger
  // one pads it with zeros. Size 71 thus gives the first 71 bytes of the settings.
  std::vector<uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), &s, std::min(size, sizeof s));
  std::ostringstream out;
  out << "#(";
  // Without the cast to int the stream would write each byte as a character, not as a number.
  for (uint8_t b : bytes) out << int(b) << " ";
  out << ")";
  return out.str();
}

// The suite's setup queues all the calls and runs them in one GIMP start; the tests then compare
// the files those calls left behind. The members are static because googletest makes a new fixture
// object for each test.
class HighpassHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    const char *types[] = {"rgb", "rgba", "gray", "graya"};
    // Four layer types, with and without a mask, under two methods make 16 cases.
    for (int type = 0; type < 4; ++type) {
      for (bool mask : {false, true}) {
        for (int method : {METHOD_GAUSS, METHOD_POLYNOME}) {
          MethodCase c;
          // The name is also the stem of the case's files, so two cases with one name would
          // overwrite each other's results.
          c.name = std::string(types[type]) + (mask ? "-mask" : "") + "-method" + std::to_string(method);
          c.layer = make_layer(type, mask, static_cast<uint32_t>(type * 10 + mask * 2 + method));
          c.call.method = method;
          // The sigmas differ, so swapped axes would show up in the comparison.
          c.call.xsigma = 3.0;
          c.call.ysigma = 2.0;
          c.files = add_layer_case(*session, c.name, c.layer, c.call);
          methods.push_back(c);
        }
      }
    }
    // Method numbers beyond the named ones. The test expects them to succeed and to match the
    // core, which is handed the same number. All three use seed 99 and thus the same layer.
    for (int method : {3, 7, -1}) {
      MethodCase c;
      c.name = "rgb-mask-method" + std::to_string(method);
      c.layer = make_layer(0, true, 99);
      c.call.method = method;
      c.call.degree_x = 2;
      c.call.degree_y = 4;
      c.files = add_layer_case(*session, c.name, c.layer, c.call);
      methods.push_back(c);
    }

    // Larger than a tile, with partial tiles on the right and at the bottom.
    for (int type : {0, 3}) {
      MethodCase c;
      c.name = std::string("tiles-") + types[type];
      c.layer = layer_of(150, 70, type, static_cast<uint32_t>(60 + type));
      // Type 0 (RGB) takes the Gauss method here and type 3 (GRAYA) the Polynome.
      c.call.method = type == 0 ? METHOD_GAUSS : METHOD_POLYNOME;
      c.call.xsigma = 9.0;
      c.call.ysigma = 4.0;
      c.files = add_layer_case(*session, c.name, c.layer, c.call);
      methods.push_back(c);
    }

    // A big photo's sigma, typed in the dialog or passed by a script: radii
    // far beyond the layer's size.
    for (int method : {METHOD_GAUSS, METHOD_POLYNOME}) {
      MethodCase c;
      c.name = "sigma-500-method" + std::to_string(method);
      c.layer = layer_of(150, 70, 0, static_cast<uint32_t>(80 + method));
      c.call.method = method;
      c.call.xsigma = 500.0;
      c.call.ysigma = 500.0;
      c.files = add_layer_case(*session, c.name, c.layer, c.call);
      methods.push_back(c);
    }

    last_layer = make_layer(0, false, 7);
    PluginCall last;
    // Run mode 2 is GIMP's "run with last values": the settings come from data stored under the
    // procedure's name and not from the call's arguments.
    last.run_mode = 2;
    // Has to be queued before the two cases below, because stored data lasts as long as GIMP runs.
    // The non-interactive cases above run earlier, so the expected defaults also show that those
    // calls left no record.
    last_default = add_layer_case(*session, "last-default", last_layer, last);
    stored = default_filter_settings();
    // These values have to give another result than the defaults, or the test could not tell which
    // settings were used.
    stored.method = METHOD_GAUSS;
    stored.hp_xsigma = 5.0f;
    stored.hp_ysigma = 1.5f;
    last_stored = add_layer_case(*session, "last-stored", last_layer, last,
                                 "(gimp-procedural-db-set-data \"plug-in-pellisand\" 72 " + record_vector(stored, 72) + ")");
    // One byte short of the full record. It replaces the record of the previous case, and the test
    // expects the defaults again.
    last_short = add_layer_case(*session, "last-short", last_layer, last,
                                "(gimp-procedural-db-set-data \"plug-in-pellisand\" 71 " + record_vector(stored, 71) + ")");

    // The same layer and call twice, each in an image of its own, so the second run does not start
    // from the first one's output.
    repeat_layer = make_layer(1, true, 5);
    PluginCall polynome;
    polynome.method = METHOD_POLYNOME;
    repeat_first = add_layer_case(*session, "repeat-1", repeat_layer, polynome);
    repeat_second = add_layer_case(*session, "repeat-2", repeat_layer, polynome);

    PluginCall few = polynome;
    // One sample fewer than the 15 unknowns of the fit, so the solver has to refuse.
    few.nsamples = 14;
    // The failure test rebuilds this layer and the next two from their seeds (3, 4 and 6), so the
    // seeds have to be changed in both places.
    few_samples = add_layer_case(*session, "few-samples", make_layer(0, false, 3), few);
    PluginCall zero_sigma;
    zero_sigma.xsigma = 0.0;
    bad_sigma = add_layer_case(*session, "bad-sigma", make_layer(0, false, 4), zero_sigma);

    PluginCall interactive;
    // Run mode 0 asks for the dialog, which needs a display.
    interactive.run_mode = 0;
    no_display = add_layer_case(*session, "no-display", make_layer(0, false, 6), interactive);
    // No X server answers here, as under a script run by gimp-console.
    session->set_env("DISPLAY", ":987");

    channel_result = session->file("channel.result");
    // Built by hand because add_layer_case passes its image's layer by default and here the
    // drawable is a channel. An 8 by 8 RGB layer takes 8 * 8 * 3 = 192 bytes.
    session->add("(let* ((img (pt-image 8 8 0)) (layer (pt-add-layer img 8 8 0 " +
                 scheme_string(session->write_bytes("channel.pixels", pattern_bytes(192, 1))) +
                 ")) (ch (car (gimp-channel-new img 8 8 \"c\" 50 '(0 0 0)))))"
                 " (gimp-image-insert-channel img ch 0 0) " +
                 call_expression(channel_result, "img", "ch", PluginCall{}) + ")");

    registration = session->file("registration.txt");
    // Writes one line per answer: the procedure's info, the plug-in query, then the 13 parameters
    // by index. The registration test reads the lines in this order.
    std::string query = "(call-with-output-file " + scheme_string(registration) +
                        " (lambda (p) (write (gimp-procedural-db-proc-info \"plug-in-pellisand\") p) (newline p)"
                        " (write (gimp-plugins-query \"Pellisand\") p) (newline p)";
    for (int i = 0; i < 13; ++i)
      query += " (write (gimp-procedural-db-proc-arg \"plug-in-pellisand\" " + std::to_string(i) + ") p) (newline p)";
    session->add(query + "))");

    // Comes after everything is queued, since commands added later would not be part of this
    // start.
    ran = session->run();
  }
  // Destroying the session also removes its folder with the result files, unless they are to be
  // kept.
  static void TearDownTestSuite() { session.reset(); }

  // A fatal failure in SetUp makes googletest skip the test's body, so no test reads files of a
  // failed run.
  void SetUp() override { ASSERT_TRUE(ran) << session->log(); }

  static inline std::unique_ptr<GimpSession> session;
  static inline bool ran = false;
  static inline std::vector<MethodCase> methods;
  static inline HostLayer last_layer, repeat_layer;
  static inline FilterSettings stored;
  static inline LayerCase last_default, last_stored, last_short, repeat_first, repeat_second, few_samples, bad_sigma, no_display;
  static inline std::string channel_result, registration;
};

TEST_F(HighpassHost, EveryMethodAndPixelTypeMatchesTheCore) {
  for (const MethodCase &c : methods) {
    SCOPED_TRACE(c.name);
    const CallResult result = GimpSession::read_call_result(c.files.result);
    ASSERT_EQ(result.status, PDB_SUCCESS) << result.message;
    // A successful call returns the status alone.
    EXPECT_EQ(result.values, 1);
    // The core gets the mask as dumped from GIMP, not the bytes the test wrote, so both sides work
    // from the same weights.
    const std::vector<uint8_t> expected = core_highpass(c.layer, c.files.mask_after, settings_of(c.call));
    // Without this check, a filter that does nothing on both sides would pass.
    EXPECT_NE(expected, c.layer.pixels) << "the filter should change this layer";
    EXPECT_EQ(first_difference(expected, GimpSession::read_bytes(c.files.layer_after), c.layer.width,
                               bytes_per_pixel(c.layer.type)),
              "");
  }
}

TEST_F(HighpassHost, LastValuesUseDefaultsUntilAFullRecordIsStored) {
  const FilterSettings defaults = default_filter_settings();
  const std::vector<uint8_t> with_defaults = core_highpass(last_layer, "", defaults);
  const std::vector<uint8_t> with_stored = core_highpass(last_layer, "", stored);
  // If both settings gave the same bytes, the three comparisons below would prove nothing.
  ASSERT_NE(with_defaults, with_stored);
  for (const auto &[files, expected] : {std::pair{last_default, with_defaults}, std::pair{last_stored, with_stored},
                                        std::pair{last_short, with_defaults}}) {
    // A LayerCase carries no name, so its result path identifies the case in a failure.
    SCOPED_TRACE(files.result);
    EXPECT_EQ(GimpSession::read_call_result(files.result).status, PDB_SUCCESS);
    EXPECT_EQ(first_difference(expected, GimpSession::read_bytes(files.layer_after), last_layer.width, 3), "");
  }
}

TEST_F(HighpassHost, TwoRunsGiveIdenticalResults) {
  const std::vector<uint8_t> first = GimpSession::read_bytes(repeat_first.layer_after);
  // Two missing files would both read as empty and compare equal, so the size is checked first.
  EXPECT_EQ(first.size(), repeat_layer.pixels.size());
  EXPECT_EQ(first, GimpSession::read_bytes(repeat_second.layer_after));
}

TEST_F(HighpassHost, FailuresCarryTheirMessageAndLeaveTheLayerAlone) {
  struct Expectation {
    // The reference is to a static member of the fixture, which outlives the table.
    const LayerCase &files;
    int status;
    std::string message;
    const HostLayer layer;
  };
  const Expectation cases[] = {
      {few_samples, PDB_EXECUTION_ERROR,
       "dlevmar_dif(): cannot solve a problem with fewer measurements [14] than unknowns [15]", make_layer(0, false, 3)},
      {bad_sigma, PDB_CALLING_ERROR, "xsigma is 0", make_layer(0, false, 4)},
      {no_display, PDB_EXECUTION_ERROR, "the interactive mode needs a display", make_layer(0, false, 6)},
  };
  for (const Expectation &c : cases) {
    SCOPED_TRACE(c.message);
    const CallResult result = GimpSession::read_call_result(c.files.result);
    EXPECT_EQ(result.status, c.status);
    // A failed call returns two values, the status and the message.
    EXPECT_EQ(result.values, 2);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    // The layer's bytes after the call have to equal the bytes it was filled with, so a failure
    // may not leave partly filtered pixels.
    EXPECT_EQ(GimpSession::read_bytes(c.files.layer_after), c.layer.pixels);
  }
}

TEST_F(HighpassHost, AChannelIsRefusedAsTheDrawable) {
  const CallResult result = GimpSession::read_call_result(channel_result);
  EXPECT_EQ(result.status, PDB_EXECUTION_ERROR);
  EXPECT_EQ(result.message, "Wrong or invalid drawable selected. Pellisand works only with layer images.");
}

// What GIMP's procedure database reports: the procedure's texts, its 13
// parameters' types, names and descriptions.
TEST_F(HighpassHost, RegistrationHasItsTextsAndParameters) {
  std::ifstream in(registration);
  std::string info, plugins;
  std::getline(in, info);
  std::getline(in, plugins);
  const std::string texts = std::string("(\"") + PROCEDURE_BLURB + "\" \"" + PROCEDURE_HELP + "\" \"" +
                            PROCEDURE_AUTHOR + "\" \"" + PROCEDURE_AUTHOR + "\" \"" + PROCEDURE_DATE + "\"";
  // rfind with position 0 matches at the very start only, so this is a test for a prefix.
  EXPECT_EQ(info.rfind(texts, 0), 0u) << info;
  EXPECT_NE(info.find("\" 1 13 0)"), std::string::npos) << info;  // plug-in, 13 parameters, no return values
  EXPECT_NE(plugins.find("\"<Image>/Filters/Map/Pellisand...\""), std::string::npos) << plugins;
  // The folder is registered apart from the label: GIMP 2.10 prints a
  // deprecation notice on its terminal for a full path in the label.
  EXPECT_EQ(session->log().find("as menu label, this deprecated"), std::string::npos) << session->log();
  EXPECT_NE(plugins.find("\"RGB*, GRAY*\""), std::string::npos) << plugins;
  // Scripts and the procedure browser show these texts; they are part of
  // the procedure as users have known it, word for word.
  const char *expected[PARAMETER_COUNT] = {
      "(0 \"run-mode\" \"Interactive, non-interactive\")",
      "(13 \"image\" \"Input image (unused)\")",
      "(16 \"drawable\" \"Input drawable\")",
      "(0 \"method\" \"Operation type (0 - color correction, 1,2 lowpass filter)\")",
      "(16 \"template\" \"Template layer\")",
      "(0 \"color-blur\" \"Blur image and template before adjustment\")",
      "(3 \"xsigma\" \"The width (X sigma) of blur kernel\")",
      "(3 \"ysigma\" \"The height (Y sigma) of blur kernel\")",
      "(3 \"kpower\" \"The power of blur kernel\")",
      "(0 \"degree-x\" \"The degree of polynome (X)\")",
      "(0 \"degree-y\" \"The degree of polynome (Y)\")",
      "(0 \"nsamples\" \"The number of samples\")",
      "(0 \"copylf\" \"Copy low frequencies from template\")",
  };
  // Reads on from the third line of the file. The order of the table has to be that of the
  // parameter indexes.
  for (const char *parameter : expected) {
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, parameter);
  }
}

}  // namespace
