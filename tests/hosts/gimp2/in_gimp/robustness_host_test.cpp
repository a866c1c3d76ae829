// SPDX-License-Identifier: GPL-3.0-or-later
// Every bad input a script, a stored record or an odd layer can bring, in
// the real GIMP 2.10. Each call must return a defined status and message,
// leave the layer's bytes as they were unless it succeeded (and then give
// what the core gives), and no plug-in may crash or be killed on the way.
// docs/robustness.md lists the same rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/planes/blur_kernel.h"
#include "robustness_rows.h"

namespace {

// Walks sigma across both ends of its accepted range, on either axis. A refused sigma ends in a
// calling error that names the axis and prints the value, and an accepted one must give what the
// core gives for the same numbers.
void add_sigma_rows(GimpSession &s, std::vector<Row> &rows) {
  const double largest = max_blur_sigma();
  // The message below expects 1000.3334 where the limit prints as 1000.333, so the step up has to
  // be one of float size, about 0.00006 near 1000. A step of double size, about 1e-13, would not
  // show in the printed digits.
  const double smallest_refused = std::nextafter(max_blur_sigma(), 1e9f);
  const std::string limit = "it must be a finite number above 0 and at most 1000.333";
  add_row(s, rows, refused("sigma 0", gauss(0, 2), PDB_CALLING_ERROR, "Pellisand: xsigma is 0; " + limit));
  // The bad value sits in y while x is fine, so the message has to name ysigma. A check of x alone
  // would let this row through.
  add_row(s, rows, refused("sigma negative", gauss(2, -1), PDB_CALLING_ERROR, "Pellisand: ysigma is -1; " + limit));
  // Tiny but above 0, so it is accepted: the plug-in has to finish and agree with the core even
  // though such a blur barely reaches past one pixel.
  add_row(s, rows, processed("sigma 1e-30", photo(2), gauss(1e-30, 1e-30), settings_of(gauss(1e-30, 1e-30))));
  add_row(s, rows, processed("largest accepted sigma", photo(3), gauss(largest, largest),
                             settings_of(gauss(largest, largest))));
  add_row(s, rows, refused("smallest refused sigma", gauss(smallest_refused, 2), PDB_CALLING_ERROR,
                           "Pellisand: xsigma is 1000.3334; " + limit));
  add_row(s, rows, refused("sigma 1e30", gauss(2, 1e30), PDB_CALLING_ERROR, "Pellisand: ysigma is 1e+30; " + limit));
  // The colour method has a sigma to refuse once its blur is switched on, hence color_blur = 1.
  // The refusal reads the same as the one for the Gauss method.
  PluginCall blurred = color("layer");
  blurred.color_blur = 1;
  blurred.xsigma = 0;
  add_row(s, rows, refused("colour blur sigma 0", blurred, PDB_CALLING_ERROR, "Pellisand: xsigma is 0; " + limit));
}

// Takes the sample count from too few to too many, then gives degrees and methods outside the
// usual numbers. Bad counts are execution errors, unlike bad sigmas, which are calling errors.
void add_count_rows(GimpSession &s, std::vector<Row> &rows) {
  const std::string too_few = "dlevmar_dif(): cannot solve a problem with fewer measurements [";
  const std::string too_many = " is more samples than memory can hold for the polynome fit";
  add_row(s, rows, refused("nsamples 0", polynome(0), PDB_EXECUTION_ERROR, too_few + "0] than unknowns [15]"));
  add_row(s, rows, refused("nsamples 14", polynome(14), PDB_EXECUTION_ERROR, too_few + "14] than unknowns [15]"));
  // The fit has 15 unknowns and needs at least as many measurements: 14 is refused above, 15 is
  // the first count that runs.
  add_row(s, rows, processed("nsamples 15", photo(4), polynome(15), settings_of(polynome(15))));
  add_row(s, rows, processed("nsamples 100000", photo(5), polynome(100000), settings_of(polynome(100000))));
  add_row(s, rows, refused("nsamples 2^31 - 1", polynome(2147483647), PDB_EXECUTION_ERROR,
                           "Pellisand: nsamples 2147483647" + too_many));
  // The script passes a signed number but the plug-in counts unsigned: -1 becomes 2^32 - 1 =
  // 4294967295, which is the number the message shows.
  add_row(s, rows, refused("nsamples -1", polynome(-1), PDB_EXECUTION_ERROR, "Pellisand: nsamples 4294967295" + too_many));
  // Odd degrees are not refused. The same degree goes into the call and, through settings_of, into
  // the expected settings, so the row holds the plug-in to whatever the core makes of it and does
  // not fix a result of its own.
  for (int degree : {-1, 5, 1000})
    add_row(s, rows, processed("degrees " + std::to_string(degree), photo(6), polynome(200, degree, degree),
                               settings_of(polynome(200, degree, degree))));
  // Unknown method numbers run as well, compared with the core in the same way as the degrees
  // above.
  for (int method : {-1, 3, 7})
    add_row(s, rows, processed("method " + std::to_string(method), photo(7), polynome(200, 3, 3, method),
                               settings_of(polynome(200, 3, 3, method))));
}

// Templates that cannot be used are stopped in two places: by GIMP with a calling error before the
// plug-in starts, or by the plug-in with an execution error. The status and message of each row
// tell which one is expected.
void add_template_rows(GimpSession &s, std::vector<Row> &rows) {
  const std::string unchanged = "; the layer is unchanged";
  // GIMP lets -1 through as "no drawable", so the plug-in itself has to answer here.
  add_row(s, rows, refused("template -1", color("-1"), PDB_EXECUTION_ERROR,
                           "Pellisand: no template layer was chosen for the colour adjustment" + unchanged));
  // GIMP checks drawable parameters itself: a script's call with an id that
  // names nothing never reaches the plug-in. A stored record can still hold one.
  const std::string host_refusal =
      "Procedure 'plug-in-pellisand' has been called with an invalid ID for argument 'template'.";
  add_row(s, rows, refused("template never existed", color("987654"), PDB_CALLING_ERROR, host_refusal));
  // Evaluates to the id of a layer that was put into the image and taken out again. It runs as
  // part of the call's own script, so the id was real a moment before it is used.
  const std::string deleted_layer =
      "(let ((t (car (gimp-layer-new img 9 7 0 \"t\" 100 0))))"
      " (gimp-image-insert-layer img t 0 -1) (gimp-image-remove-layer img t) t)";
  add_row(s, rows, refused("template deleted", color(deleted_layer), PDB_CALLING_ERROR, host_refusal));
  // This record carries the id past GIMP's parameter check: a call with last values makes the
  // plug-in read the template from the stored bytes.
  FilterSettings stale = default_filter_settings();
  stale.method = METHOD_COLOR;
  stale.template_ = 987654;
  PluginCall last;
  last.run_mode = 2;  // with last values
  Row stored = refused("stored template that never existed", last, PDB_EXECUTION_ERROR,
                       "Pellisand: the template 987654 does not exist (any more)" + unchanged);
  stored.before = store(stale, 72);
  add_row(s, rows, stored);
  // The deleted layer's id is known when the script runs, not when this row is built, so the
  // record is written out with 987654 in it and the Scheme code below overwrites those bytes.
  std::string patched = record_bytes(stale, 72);
  Row gone = refused("stored template deleted", last, PDB_EXECUTION_ERROR, "does not exist (any more)" + unchanged);
  // Bytes 12 to 15 of the record hold the template id, lowest byte first. An id of 300 is written
  // as 44, 1, 0, 0 (300 = 1 * 256 + 44). Two bytes are filled, so this works for ids below 65536.
  gone.before = "(let ((t " + deleted_layer + ") (rec " + patched + ")) (vector-set! rec 12 (modulo t 256))"
                " (vector-set! rec 13 (quotient t 256)) (vector-set! rec 14 0) (vector-set! rec 15 0)"
                " (gimp-procedural-db-set-data \"plug-in-pellisand\" 72 rec))";
  add_row(s, rows, gone);
  // A channel is a valid drawable, so GIMP passes it on and the plug-in has to tell it from a
  // layer. The message is matched from "is a channel" on, as the id before it is not known here.
  add_row(s, rows, refused("template a channel",
                           color("(let ((c (car (gimp-channel-new img 9 7 \"c\" 50 '(0 0 0)))))"
                                 " (gimp-image-insert-channel img c 0 0) c)"),
                           PDB_EXECUTION_ERROR, "is a channel, not a layer" + unchanged));
  Row mask = refused("template a layer mask", color("mask"), PDB_EXECUTION_ERROR, "is a layer mask, not a layer" + unchanged);
  // The layer needs a mask for the template expression to name one: one byte for each of the 9 x 7
  // pixels that refused() gives its layer.
  mask.layer.mask = pattern_bytes(9 * 7, 11);
  add_row(s, rows, mask);
  // Layer type 1 is RGBA, so the template has 4 channels against the 3 of the RGB layer. The size
  // is the same, which leaves the channel count as the one mismatch.
  add_row(s, rows, refused("template with another number of channels",
                           color("(let ((t (car (gimp-layer-new img 9 7 1 \"t\" 100 0))))"
                                 " (gimp-image-insert-layer img t 0 -1) t)"),
                           PDB_EXECUTION_ERROR,
                           "Pellisand: the template has 4 channels per pixel but the layer has 3 channels; "
                           "they must have as many" + unchanged));
  // Template and target are one drawable here, which is allowed: the levels to match must come
  // from the pixels as they were before the write.
  add_row(s, rows, processed("template the layer itself", photo(12), color("layer"), settings_of(color("layer"))));
}

// Crosses 5 sizes, 3 methods and 3 masks into 45 rows. The layers are smaller than the blur's
// reach or have fewer pixels than the samples asked for, where reads past an edge or divisions by
// zero would show.
void add_small_layer_rows(GimpSession &s, std::vector<Row> &rows) {
  const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {3, 3}};
  const char *masks[] = {"no mask", "black mask", "white mask"};
  uint32_t seed = 100;
  for (const auto &size : sizes) {
    for (int method : {METHOD_COLOR, METHOD_GAUSS, METHOD_POLYNOME}) {
      for (int m = 0; m < 3; ++m) {
        // Rows without a mask use four channels and rows with one use a single channel, so both
        // pixel layouts meet each size and method. The seed moves on with each row to give it its
        // own pixels.
        HostLayer layer = layer_of(size[0], size[1], m == 0 ? RGBA : GRAY, seed++);
        // A mask has one byte per pixel: 0 throughout leaves no pixel selected by it, 255 selects
        // them all.
        if (m > 0) layer.mask.assign(static_cast<size_t>(size[0]) * size[1], m == 1 ? 0 : 255);
        // On the 1x1 layer this means a sigma of 2 around a single pixel, or 100 samples drawn
        // from it.
        const PluginCall call = method == METHOD_COLOR ? color("layer") : method == METHOD_GAUSS ? gauss(2, 2) : polynome(100);
        add_row(s, rows, processed(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " method " +
                                       std::to_string(method) + ", " + masks[m],
                                   layer, call, settings_of(call)));
      }
    }
  }
}

// Records outlive the call that stored them, and all rows share one session. Each row here
// therefore stores its own record first, and the result does not depend on the rows before it.
void add_stored_rows(GimpSession &s, std::vector<Row> &rows) {
  const FilterSettings defaults = default_filter_settings();
  PluginCall last;
  last.run_mode = 2;  // with last values
  // Records of any other length are not ours: the defaults run.
  for (size_t size : {0, 10, 71, 73, 200}) {
    // 71 and 73 lie on either side of the 72 bytes of a valid record, so a length check that is
    // off by one fails here.
    Row row = processed("stored record of " + std::to_string(size) + " bytes", photo(20), last, defaults);
    // Replaces what earlier rows stored; GIMP may refuse to store 0 bytes,
    // which leaves the 1 byte stored first.
    row.before = store(defaults, 1) + " (catch #f " + store(defaults, size) + ")";
    add_row(s, rows, row);
  }
  // NaN compares false with everything, so a check written as "refuse if too small or too large"
  // would let it pass.
  FilterSettings nan = defaults;
  nan.hp_xsigma = std::nanf("");
  Row nan_row = refused("stored NaN sigma", last, PDB_CALLING_ERROR, "Pellisand: xsigma is nan; ");
  nan_row.before = store(nan, 72);
  add_row(s, rows, nan_row);
  // Method and color_blur are set too, so that the colour sigma is in use and an infinite value in
  // it matters.
  FilterSettings inf = defaults;
  inf.method = METHOD_COLOR;
  inf.color_blur = 1;
  inf.color_ysigma = INFINITY;
  Row inf_row = refused("stored infinite colour sigma", last, PDB_CALLING_ERROR, "Pellisand: ysigma is inf; ");
  inf_row.before = store(inf, 72);
  add_row(s, rows, inf_row);
  FilterSettings huge = defaults;
  huge.nsamples = 0xFFFFFFFFu;
  Row huge_row = refused("stored huge nsamples", last, PDB_EXECUTION_ERROR,
                         "Pellisand: nsamples 4294967295 is more samples than memory can hold");
  huge_row.before = store(huge, 72);
  add_row(s, rows, huge_row);
  // An unknown method does not make the record invalid. The expected settings are the stored ones,
  // 99 and 300 samples included, so falling back to other settings would show as a difference from
  // the core.
  FilterSettings other = defaults;
  other.method = 99;
  other.nsamples = 300;
  Row other_row = processed("stored method 99", photo(21), last, other);
  other_row.before = store(other, 72);
  add_row(s, rows, other_row);
}

// Malformed calls, refused before any pixel work.
void add_call_rows(GimpSession &s, std::vector<Row> &rows) {
  PluginCall mode3;
  mode3.run_mode = 3;
  add_row(s, rows, refused("run mode 3", mode3, PDB_CALLING_ERROR, "Pellisand: unknown run mode 3"));
  // 12 is one short of the full 13, and 3 is the smallest count that still carries run mode, image
  // and drawable. Below that, the row with 2 parameters gets another message.
  for (int count : {12, 3}) {
    PluginCall few;
    few.nparams = count;
    add_row(s, rows, refused(std::to_string(count) + " parameters", few, PDB_CALLING_ERROR,
                             "Pellisand: a non-interactive call needs all 13 parameters, got " + std::to_string(count)));
  }
  PluginCall two;
  two.nparams = 2;
  add_row(s, rows, refused("2 parameters", two, PDB_CALLING_ERROR,
                           "Pellisand: the call needs at least run_mode, image and drawable"));
}

void add_all_rows(GimpSession &session, std::vector<Row> &rows) {
  add_sigma_rows(session, rows);
  add_count_rows(session, rows);
  add_template_rows(session, rows);
  add_small_layer_rows(session, rows);
  add_stored_rows(session, rows);
  add_call_rows(session, rows);
}

// The builder is a template argument, so RowSuite can call it during its set-up. The tests below
// then read the finished session and rows.
class RobustnessHost : public RowSuite<add_all_rows> {};

// All calls have already run by now, and expect_row does not abort the loop, so one bad row does
// not hide the others.
TEST_F(RobustnessHost, EveryRowEndsWithItsStatusMessageAndLayer) {
  for (const Row &row : rows) expect_row(*session, row);
}

TEST_F(RobustnessHost, NoPlugInCrashedOrWasKilled) { EXPECT_EQ(crash_lines(session->log()), ""); }

// A layer whose buffers do not fit under the plug-in's address-space limit
// (ulimit -v, set by GIMP's debug wrapper for the plug-in alone) must end in
// an execution error, not in a dead process.
class MemoryLimitHost : public ::testing::Test {
 protected:
  static constexpr int SIZE = 4000;  // 48 MB of RGB; the planes need about 320 MB more

  // Queues one script command per method, runs them together under the limit, and leaves results
  // and dumps in files for the test. The early return leaves ran false, which SetUp has to allow
  // for.
  static void SetUpTestSuite() {
    // ASan reserves terabytes of address space and cannot run under a limit.
    if (std::getenv("PELLISAND_TEST_SANITIZED")) return;
    session = std::make_unique<GimpSession>();
    const std::string wrapper = session->file("limit.sh");
    // The temporary stream closes at the end of the statement, so the script is complete before
    // GIMP can start it. ulimit counts in units of 1024 bytes: 250000 is about 256 MB, less than
    // the planes need. exec keeps the limit and puts the plug-in in the shell's place.
    std::ofstream(wrapper) << "#!/bin/sh\nulimit -v 250000\nexec \"$@\"\n";
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    // Both variables have to be in the environment before run() starts GIMP. The first picks the
    // plug-in to wrap, the second names the wrapper.
    session->set_env("GIMP_PLUGIN_DEBUG_WRAP", "pellisand");
    session->set_env("GIMP_PLUGIN_DEBUG_WRAPPER", wrapper);
    PluginCall blurred_color = color("layer");
    blurred_color.color_blur = 1;
    const std::pair<const char *, PluginCall> calls[] = {
        {"gauss", gauss(4, 4)}, {"polynome", polynome(1000)}, {"colour", blurred_color}};
    for (const auto &[name, call] : calls) {
      LimitCase c;
      c.name = name;
      c.result = session->file(c.name + ".result");
      c.before = session->file(c.name + ".before");
      c.after = session->file(c.name + ".after");
      const std::string size = std::to_string(SIZE);
      // The image is built and filled inside GIMP, which spares writing a 48 MB pixel file. Both
      // dumps belong to the same command as the call, and the image is deleted at the end so that
      // the three cases do not pile up in memory.
      c.command = session->add("(let* ((img (pt-image " + size + " " + size + " 0))"
                               " (layer (car (gimp-layer-new img " + size + " " + size + " 0 \"l\" 100 0))))"
                               " (gimp-image-insert-layer img layer 0 -1)"
                               " (gimp-drawable-fill layer 4)"  // a pattern, so bytes can differ
                               " (pt-dump layer " + scheme_string(c.before) + ") " +
                               call_expression(c.result, "img", "layer", call) +
                               " (pt-dump layer " + scheme_string(c.after) + ") (gimp-image-delete img))");
      cases.push_back(c);
    }
    ran = session->run();
  }
  static void TearDownTestSuite() { session.reset(); }

  // The skip must come before the assertion: under ASan nothing was run, and ran is still false.
  void SetUp() override {
    if (std::getenv("PELLISAND_TEST_SANITIZED")) GTEST_SKIP() << "no address-space limit under ASan";
    ASSERT_TRUE(ran) << session->log();
  }

  // The files of one call, and the index of its script in the session's outcomes.
  struct LimitCase {
    std::string name, result, before, after;
    int command = -1;
  };
  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<LimitCase> cases;
  static inline bool ran = false;
};

TEST_F(MemoryLimitHost, EveryMethodReportsTheShortageAndLeavesTheLayer) {
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Tells whether the script around the call ran through; the status of the call itself is in
    // the result file.
    EXPECT_TRUE(session->outcomes()[c.command].ok) << session->outcomes()[c.command].error;
    const CallResult result = GimpSession::read_call_result(c.result);
    EXPECT_EQ(result.status, PDB_EXECUTION_ERROR) << result.message;
    EXPECT_NE(result.message.find("Pellisand: not enough memory to process a layer of 4000 x 4000 pixels; "
                                  "the layer is unchanged"),
              std::string::npos)
        << result.message;
    const std::vector<uint8_t> before = GimpSession::read_bytes(c.before);
    // Without the size check, two missing or empty dumps would count as an unchanged layer.
    EXPECT_EQ(before.size(), static_cast<size_t>(SIZE) * SIZE * 3);
    // Compared inside EXPECT_TRUE so that a failure does not try to print vectors of 48 million
    // bytes.
    EXPECT_TRUE(before == GimpSession::read_bytes(c.after));
  }
  EXPECT_EQ(crash_lines(session->log()), "");
}

}  // namespace
