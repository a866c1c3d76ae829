// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog with "Keep editable" on (display :81): OK appends
// pellisand:highpass with the values shown instead of writing pixels, and a
// last-values run keeps it editable too; merging either filter gives the
// plug-in's result within one level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "gimp3_session.h"

namespace {

// Runs one GIMP session for the whole scenario and lets both tests check the outcome it leaves. A
// Scheme batch puts the same pixels on two layers of one image, calls the plug-in interactively on
// the first and with last values on the second, then merges both. Each layer is dumped before and
// after its merge. The order of the two calls matters, as the second takes its settings from what
// the first stored.
constexpr int WIDTH = DialogLayer::WIDTH, HEIGHT = DialogLayer::HEIGHT;

struct Results {
  std::vector<uint8_t> pixels, expected, after_ok, after_last_values, merged_ok, merged_last_values;
  std::string filters_ok, filters_last_values;
};

// The operation names of the layer's filters, as Scheme writes a list.
const char *const FILTER_NAMES = R"SCM(
(define (pt-filter-names layer)
  (map (lambda (f) (car (gimp-drawable-filter-get-operation-name f)))
       (vector->list (car (gimp-drawable-get-filters layer)))))
)SCM";

const Results &results() {
  // A function-local static runs this lambda on the first call only, so both tests share one
  // session, whichever of them runs first.
  static const Results r = [] {
    Results r;
    const DialogLayer layer = gauss_dialog_layer();
    r.pixels = layer.pixels;
    r.expected = layer.expected;
    // ASSERT_ macros need a function returning void, so EXPECT_ is used here and the lambda still
    // returns its Results after a failure.
    EXPECT_FALSE(r.expected.empty());

    Gimp3Session session;
    // The dialog opens while session.run is under way, so its answers have to be set up before
    // that.
    AnsweredDialogs dialogs(session, "open_dialog; press 56\n");
    session.install_gegl_module(PELLISAND_GEGL_MODULE);
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", r.pixels));
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    const auto file = [&](const char *name) { return scheme_string(session.file(name)); };
    // No last values are stored yet, so the dialog starts with the call's.
    session.add(std::string(FILTER_NAMES) + "(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))" +
                " (layer (pt-add-layer img " + size + " 0 " + pixels + "))" +
                " (again (pt-add-layer img " + size + " 0 " + pixels + ")))" +
                " (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector layer)"
                " #:method 1 #:xsigma 2.5 #:ysigma 1.5 #:editable TRUE)" +
                " (pt-dump layer " + file("after-ok") + ")" + " (pt-write " + file("filters-ok") +
                " (pt-filter-names layer))" +
                " (plug-in-pellisand #:run-mode RUN-WITH-LAST-VALS #:image img #:drawables (vector again))" +
                " (pt-dump again " + file("after-last") + ")" + " (pt-write " + file("filters-last") +
                " (pt-filter-names again))" + " (gimp-drawable-merge-filters layer)" + " (pt-dump layer " +
                file("merged-ok") + ")" + " (gimp-drawable-merge-filters again)" + " (pt-dump again " +
                file("merged-last") + ")" + " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(420)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    r.after_ok = Gimp3Session::read_bytes(session.file("after-ok"));
    r.after_last_values = Gimp3Session::read_bytes(session.file("after-last"));
    r.merged_ok = Gimp3Session::read_bytes(session.file("merged-ok"));
    r.merged_last_values = Gimp3Session::read_bytes(session.file("merged-last"));
    r.filters_ok = Gimp3Session::read_text(session.file("filters-ok"));
    r.filters_last_values = Gimp3Session::read_text(session.file("filters-last"));
    return r;
  }();
  return r;
}

// The subtraction is done in int, so 3 - 5 gives -2 and not 254. A missing dump, read as empty,
// fails on its size.
bool within_one_level(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > 1) return false;
  return true;
}

TEST(EditableDialog, OkAppendsTheFilterInsteadOfWritingPixels) {
  EXPECT_EQ(results().filters_ok, "(\"pellisand:highpass\")");
  EXPECT_EQ(results().after_ok, results().pixels);
  // If the filter changed nothing, a merge that did nothing would pass the next check.
  EXPECT_NE(results().expected, results().pixels);
  EXPECT_TRUE(within_one_level(results().merged_ok, results().expected));
}

TEST(EditableDialog, ALastValuesRunKeepsItEditable) {
  // The second call passes no editable argument, so a filter on this layer shows that the setting
  // came from the stored values.
  EXPECT_EQ(results().filters_last_values, "(\"pellisand:highpass\")");
  EXPECT_EQ(results().after_last_values, results().pixels);
  EXPECT_TRUE(within_one_level(results().merged_last_values, results().expected));
}

}  // namespace
