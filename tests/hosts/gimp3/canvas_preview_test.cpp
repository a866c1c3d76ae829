// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's preview on the canvas, with the GEGL module installed (so
// that the dialog opens with it on): the canvas filter alone, shown by the
// probe, puts the Gauss result into the image as GIMP composes it and
// leaves no trace once removed; through the dialog, Cancel leaves the
// layer's bytes and filters as they were, and OK writes the core's bytes as
// without the preview, the image's undo working after either; the dialog's
// "Preview on canvas", read through the tests' GTK module, is live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "gimp3_session.h"
#include "plug_in_criticals.h"
#include "watched_widgets.h"
#include "widget_tree.h"

namespace {

constexpr int WIDTH = DialogLayer::WIDTH, HEIGHT = DialogLayer::HEIGHT;

struct Results {
  DialogLayer layer;
  std::string probe_facts;
  std::vector<uint8_t> first, composed, after_cancel, after_ok;
  std::string filters_cancel, filters_ok, undo_cancel, undo_ok, log;
  std::vector<WidgetTree> trees;
};

const char *const FILTER_NAMES = R"SCM(
(define (pt-filter-names layer)
  (map (lambda (f) (car (gimp-drawable-filter-get-operation-name f)))
       (vector->list (car (gimp-drawable-get-filters layer)))))
)SCM";

const Results &results() {
  static const Results r = [] {
    Results r;
    r.layer = gauss_dialog_layer();
    EXPECT_FALSE(r.layer.expected.empty());
    Gimp3Session session;
    WatchedWidgets widgets(session);
    AnsweredDialogs dialogs(session, "open_dialog; press 148; open_dialog; press 56\n");
    session.install_gegl_module(PELLISAND_GEGL_MODULE);
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", r.layer.pixels));
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    const auto file = [&](const std::string &name) { return scheme_string(session.file(name)); };
    const std::string dialog = "(plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector ";
    const std::string values = ") #:method 1 #:xsigma 2.5 #:ysigma 1.5)";
    const std::string image = "(img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))";
    const auto layer = [&](const char *name) {
      return std::string(" (") + name + " (pt-add-layer img " + size + " 0 " + pixels + "))";
    };
    // The probe's layer is alone in its image, so that the composed image is its own.
    session.add("(let* (" + image + layer("layer") + ") (pellisand-test-canvas #:drawable layer #:file " +
                file("probe") + ") (gimp-image-delete img))");
    // A filter the layer had before stays, alone, after Cancel.
    const auto facts = [&](const std::string &name, const std::string &after) {
      return " (pt-dump " + name + " " + file("after-" + after) + ")" + " (pt-write " + file("filters-" + after) +
             " (pt-filter-names " + name + "))" + " (pt-write " + file("undo-" + after) +
             " (car (gimp-image-undo-is-enabled img)))";
    };
    session.add(std::string(FILTER_NAMES) + "(let* (" + image + layer("cancelled") + layer("done") +
                " (before (car (gimp-drawable-filter-new cancelled \"gegl:invert-gamma\" \"Before\"))))" +
                " (gimp-drawable-append-filter cancelled before)" + " (catch \"failed\" " + dialog + "cancelled" +
                values + ")" + facts("cancelled", "cancel") + " " + dialog + "done" + values + facts("done", "ok") +
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(420)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    r.log = session.log();
    r.trees = widgets.trees();
    r.probe_facts = Gimp3Session::read_text(session.file("probe"));
    r.first = Gimp3Session::read_bytes(session.file("probe") + ".first");
    r.composed = Gimp3Session::read_bytes(session.file("probe") + ".composed");
    r.after_cancel = Gimp3Session::read_bytes(session.file("after-cancel"));
    r.after_ok = Gimp3Session::read_bytes(session.file("after-ok"));
    r.filters_cancel = Gimp3Session::read_text(session.file("filters-cancel"));
    r.filters_ok = Gimp3Session::read_text(session.file("filters-ok"));
    r.undo_cancel = Gimp3Session::read_text(session.file("undo-cancel"));
    r.undo_ok = Gimp3Session::read_text(session.file("undo-ok"));
    return r;
  }();
  return r;
}

// The largest difference between two 8-bit images of the same size.
int largest_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

TEST(CanvasPreview, TheUpdatedFilterPutsTheResultIntoTheComposedImage) {
  const std::vector<uint8_t> &expected = results().layer.expected;
  ASSERT_EQ(results().composed.size(), expected.size());
  ASSERT_EQ(results().first.size(), expected.size());
  EXPECT_GT(largest_difference(expected, results().layer.pixels), 1);
  // GIMP composes in its own precision: within one level of the core's bytes.
  EXPECT_LE(largest_difference(results().composed, expected), 1);
  // Shown first at other sigmas: the update reached the composed image.
  EXPECT_GT(largest_difference(results().first, expected), 1);
}

TEST(CanvasPreview, RemovedItLeavesNoFilterAndTheUndoWorking) {
  // While shown, the undo is frozen: neither the filter nor its removal is an undo step.
  EXPECT_EQ(results().probe_facts,
            "shown 1\nfilters while shown: pellisand:highpass\nundo while shown: 0\nfilters after: \nundo after: 1\n");
}

TEST(CanvasPreview, WithTheModuleTheDialogOffersIt) {
  ASSERT_FALSE(results().trees.empty());
  const WidgetLine *toggle = find_widget(results().trees.front(), "GtkCheckButton", "Preview on canvas");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->sensitive);
  EXPECT_NE(toggle->tooltip.find("whole layer"), std::string::npos) << toggle->tooltip;
}

TEST(CanvasPreview, CancelLeavesTheLayersBytesAndFiltersAsTheyWere) {
  EXPECT_EQ(results().after_cancel, results().layer.pixels);
  EXPECT_EQ(results().filters_cancel, "(\"gegl:invert-gamma\")");
  EXPECT_EQ(results().undo_cancel, "1");
}

TEST(CanvasPreview, OkWritesTheCoresBytesAsWithoutThePreview) {
  EXPECT_EQ(results().after_ok, results().layer.expected);
  EXPECT_EQ(results().filters_ok, "()");
  EXPECT_EQ(results().undo_ok, "1");
}

// Appending, updating and removing the canvas filter asks nothing of GEGL,
// GTK or libgimp that they refuse.
TEST(CanvasPreview, LeavesNoCriticalOnTheTerminal) { EXPECT_EQ(plug_in_criticals(results().log), ""); }

}  // namespace
