// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 dialog's live preview and the template kept across runs, on an
// X display (Xvfb): each page's settled preview shows the layer as the
// non-interactive call processes it, OK writes those bytes, and a
// last-values colour run takes the template of the interactive run until
// that layer is gone. On a large layer the preview pane, shown alone by the
// probe, opens fitted to the whole layer and zooms in to 1:1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "gimp3_session.h"
#include "plug_in_criticals.h"
#include "screenshot_search.h"

namespace {

// Small enough for the preview to show it whole, 1:1.
constexpr int WIDTH = 160, HEIGHT = 120;

// What a screenshot of a settled preview holds.
struct Shot {
  std::string path;
  bool processed = false;  // the processed layer, 1:1
  bool original = false;   // the layer as it was
};

struct Results {
  Shot highpass_shot, color_shot;
  std::vector<uint8_t> original, gauss_reference, color_reference, after_ok, after_last_values, after_stale;
  std::string ok_call, template_id, stale_call, last_values;
};

// For the docs: PELLISAND_DIALOG_SCREENSHOTS names a folder to copy the captures into.
void keep_screenshots(const Results &r) {
  const char *dir = std::getenv("PELLISAND_DIALOG_SCREENSHOTS");
  if (!dir) return;
  std::error_code ignored;
  for (const auto &[shot, name] : {std::pair{r.highpass_shot.path, "gimp3-dialog-highpass.png"},
                                   std::pair{r.color_shot.path, "gimp3-dialog-adjust-color.png"}})
    std::filesystem::copy_file(shot, std::filesystem::path(dir) / name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

const Results &results() {
  static const Results r = [] {
    Results r;
    Gimp3Session session;
    r.highpass_shot.path = session.file("highpass.png");
    r.color_shot.path = session.file("color.png");
    // The Gauss dialog is cancelled, so the colour one still starts with the
    // call's values. Its "Preview" toggle, under the preview at the right,
    // is turned off before OK.
    AnsweredDialogs dialogs(session, "open_dialog " + r.highpass_shot.path + "; press 148; open_dialog " +
                                         r.color_shot.path + "; click 175 158; sleep 0.5; press 56\n");
    const std::string original = session.file("original"), gauss_ref = session.file("gauss-ref"),
                      color_ref = session.file("color-ref"), ok = session.file("ok"),
                      after_ok = session.file("after-ok"), after_last = session.file("after-last"),
                      template_id = session.file("template-id"), stale = session.file("stale"),
                      after_stale = session.file("after-stale");
    const auto q = [](const std::string &path) { return scheme_string(path); };
    session.add("(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE " + q(PELLISAND_SAMPLE) + ")))"
                " (layer (begin (gimp-image-crop img " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) +
                " 300 200) (vector-ref (car (gimp-image-get-layers img)) 0)))"
                " (copy (lambda () (let ((c (car (gimp-layer-copy layer))))"
                " (gimp-image-insert-layer img c 0 0) c)))"
                " (tmpl (copy)) (gauss (copy)) (color (copy)) (again (copy)) (stale (copy)))"
                " (gimp-drawable-invert tmpl FALSE)"
                " (pt-dump layer " + q(original) + ")"
                " (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector gauss)"
                " #:method 1 #:xsigma 8.0 #:ysigma 8.0)"
                " (pt-dump gauss " + q(gauss_ref) + ")"
                " (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector color)"
                " #:method 0 #:template tmpl)"
                " (pt-dump color " + q(color_ref) + ")"
                " (catch \"failed\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img"
                " #:drawables (vector layer) #:method 1 #:xsigma 8.0 #:ysigma 8.0))"
                " (pt-write " + q(ok) + " (catch \"failed\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE"
                " #:image img #:drawables (vector layer) #:method 0 #:template tmpl) \"done\"))"
                " (pt-dump layer " + q(after_ok) + ")"
                " (plug-in-pellisand #:run-mode RUN-WITH-LAST-VALS #:image img #:drawables (vector again))"
                " (pt-dump again " + q(after_last) + ")"
                " (pt-write " + q(template_id) + " tmpl)"
                " (gimp-image-remove-layer img tmpl)"
                " (pellisand-test-call #:drawable stale #:template -1 #:settings \"run-mode=2\" #:file " +
                q(stale) + ")"
                " (pt-dump stale " + q(after_stale) + ")"
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(480)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    r.original = Gimp3Session::read_bytes(original);
    r.gauss_reference = Gimp3Session::read_bytes(gauss_ref);
    r.color_reference = Gimp3Session::read_bytes(color_ref);
    r.after_ok = Gimp3Session::read_bytes(after_ok);
    r.after_last_values = Gimp3Session::read_bytes(after_last);
    r.after_stale = Gimp3Session::read_bytes(after_stale);
    r.ok_call = Gimp3Session::read_text(ok);
    r.template_id = Gimp3Session::read_text(template_id);
    r.stale_call = Gimp3Session::read_text(stale);
    r.last_values = Gimp3Session::read_text(
        session.file("profile/plug-in-settings/GimpProcedureConfigRun-plug-in-pellisand.last"));
    // The session's folder goes with it.
    for (auto [shot, processed] : {std::pair{&r.highpass_shot, &r.gauss_reference},
                                   std::pair{&r.color_shot, &r.color_reference}}) {
      shot->processed = screenshot_contains(shot->path, *processed, WIDTH, HEIGHT);
      shot->original = screenshot_contains(shot->path, r.original, WIDTH, HEIGHT);
    }
    keep_screenshots(r);
    return r;
  }();
  return r;
}

struct ShotCase {
  const char *page;
  Shot Results::*shot;
  std::vector<uint8_t> Results::*processed;
};

class SettledPreview : public ::testing::TestWithParam<ShotCase> {};

// The preview draws the layer 1:1: the processed bytes appear as a block,
// the unprocessed ones do not.
TEST_P(SettledPreview, ShowsTheLayerAsTheNonInteractiveCallProcessesIt) {
  const Results &r = results();
  const std::vector<uint8_t> &processed = r.*GetParam().processed;
  ASSERT_EQ(processed.size(), size_t{WIDTH} * HEIGHT * 3);
  ASSERT_NE(processed, r.original);
  EXPECT_TRUE((r.*GetParam().shot).processed);
  EXPECT_FALSE((r.*GetParam().shot).original);
}

INSTANTIATE_TEST_SUITE_P(Pages, SettledPreview,
                         ::testing::Values(ShotCase{"Highpass", &Results::highpass_shot, &Results::gauss_reference},
                                           ShotCase{"AdjustColor", &Results::color_shot, &Results::color_reference}),
                         [](const auto &info) { return std::string(info.param.page); });

TEST(PreviewOk, AfterASettledPreviewWritesTheNonInteractiveBytes) {
  EXPECT_EQ(results().ok_call, "\"done\"");
  EXPECT_EQ(results().after_ok, results().color_reference);
}

TEST(LastTemplate, ALastValuesColourRunTakesTheTemplateOfTheInteractiveRun) {
  EXPECT_EQ(results().after_last_values, results().color_reference);
}

TEST(LastValues, KeepThePreviewToggleAndTheTemplateId) {
  EXPECT_NE(results().last_values.find("(preview no)"), std::string::npos) << results().last_values;
  EXPECT_NE(results().last_values.find("(last-template " + results().template_id + ")"), std::string::npos)
      << results().last_values;
}

TEST(LastTemplate, ALastValuesColourRunFailsOnceTheTemplateIsGone) {
  EXPECT_EQ(results().stale_call, "0\nPellisand: the template " + results().template_id +
                                      " does not exist (any more); the layer is unchanged");
  EXPECT_EQ(results().after_stale, results().original);
}

// Slow waves across the whole layer on a light gradient: the gradient
// removal keeps the waves, so a part of the layer does not look like the
// whole, and a downscale of it is smooth.
std::vector<uint8_t> smooth_layer(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        pixels[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<uint8_t>(
            std::lround(110 + 50 * std::sin(6.2832 * (1.5 * x / width + 0.2 * c)) +
                        30 * std::cos(6.2832 * y / height) + 50.0 * x / width));
  return pixels;
}

// The probe's three largest differences: the fitted view from the call's
// result downscaled, from the layer as it was downscaled, and the 1:1 view
// from the call's result; then whether the busy row showed during the first
// computation and whether it still showed once the result was drawn; and
// the session's log.
struct ZoomSeen {
  std::vector<double> differences;
  std::string log;
};

const ZoomSeen &zoom_seen() {
  static const ZoomSeen seen = [] {
    constexpr int LARGE_WIDTH = 4000, LARGE_HEIGHT = 3000;
    Gimp3Session session;
    AnsweredDialogs display(session, "true\n");  // no dialog: the display alone
    const std::string pixels = session.write_bytes("large.pixels", smooth_layer(LARGE_WIDTH, LARGE_HEIGHT));
    const std::string reference = session.file("large.reference"), result = session.file("large.result");
    const auto q = [](const std::string &path) { return scheme_string(path); };
    const std::string size = std::to_string(LARGE_WIDTH) + " " + std::to_string(LARGE_HEIGHT);
    session.add("(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))"
                " (layer (pt-add-layer img " + size + " 0 " + q(pixels) + "))"
                " (copy (car (gimp-layer-copy layer))))"
                " (gimp-image-insert-layer img copy 0 0)"
                " (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector copy) #:method 2)"
                " (pt-dump copy " + q(reference) + ")"
                " (pellisand-test-preview #:drawable layer #:reference " + q(reference) + " #:file " + q(result) + ")"
                " (gimp-image-delete img))");
    // One thread for the preview, as GIMP's preference gives it: the first
    // computation then lasts well past the busy row's delay on any machine.
    std::ofstream(session.file("profile/gimprc"), std::ios::app) << "(num-processors 1)\n";
    EXPECT_TRUE(session.run(480)) << session.log();
    EXPECT_TRUE(display.finish());
    ZoomSeen z;
    std::istringstream in(Gimp3Session::read_text(result));
    for (double value; in >> value;) z.differences.push_back(value);
    z.differences.resize(5, -1);
    z.log = session.log();
    return z;
  }();
  return seen;
}

const std::vector<double> &zoom_differences() { return zoom_seen().differences; }

TEST(ZoomPreview, OpensFittedToTheWholeLayersResultDownscaled) {
  EXPECT_GE(zoom_differences()[0], 0);
  EXPECT_LE(zoom_differences()[0], 2.0);
  EXPECT_GT(zoom_differences()[1], 10.0) << "the layer as it was looks like its result";
}

TEST(ZoomPreview, ZoomedInAsFarAsItGoesShowsTheCallsBytes) { EXPECT_EQ(zoom_differences()[2], 0.0); }

// A large layer's 1:1 factor beside a preview not yet allocated its size
// is beyond what GIMP's zoom model takes, which it says on the terminal.
TEST(ZoomPreview, AsksNothingGimpRefuses) {
  EXPECT_EQ(plug_in_criticals(zoom_seen().log), "");
}

TEST(ZoomPreview, BusyRowShowsDuringALongComputationAndGoesOnceDrawn) {
  EXPECT_EQ(zoom_differences()[3], 1.0);
  EXPECT_EQ(zoom_differences()[4], 0.0);
}

}  // namespace
