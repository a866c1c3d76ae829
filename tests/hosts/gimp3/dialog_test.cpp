// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 dialog on an X display (Xvfb): OK runs the method of the page
// in front with the values shown, which a last-values run then takes too;
// Cancel leaves the layer as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "plug_in_criticals.h"
#include "gimp3_session.h"

namespace {

constexpr int WIDTH = DialogLayer::WIDTH, HEIGHT = DialogLayer::HEIGHT;

// Answers the first dialog with OK and the second with Cancel.
const char *const ANSWER_DIALOGS = "open_dialog; press 56; open_dialog; press 148\n";

struct Results {
  std::vector<uint8_t> pixels, expected, after_ok, after_last_values, after_cancel;
  std::string ok_call, cancel_call, log;
};

const Results &results() {
  static const Results r = [] {
    Results r;
    const DialogLayer layer = gauss_dialog_layer();
    r.pixels = layer.pixels;
    r.expected = layer.expected;
    EXPECT_FALSE(r.expected.empty());

    Gimp3Session session;
    AnsweredDialogs dialogs(session, ANSWER_DIALOGS);
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", r.pixels));
    const std::string ok = session.file("ok"), cancel = session.file("cancel"), after_ok = session.file("after-ok"),
                      after_last = session.file("after-last"), after_cancel = session.file("after-cancel");
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    // No last values are stored yet, so the dialog starts with the call's.
    session.add("(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))"
                " (layer (pt-add-layer img " + size + " 0 " + pixels + "))"
                " (again (pt-add-layer img " + size + " 0 " + pixels + "))"
                " (cancelled (pt-add-layer img " + size + " 0 " + pixels + ")))"
                " (pt-write " + scheme_string(ok) + " (catch \"failed\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE"
                " #:image img #:drawables (vector layer) #:method 1 #:xsigma 2.5 #:ysigma 1.5) \"done\"))"
                " (pt-dump layer " + scheme_string(after_ok) + ")"
                " (plug-in-pellisand #:run-mode RUN-WITH-LAST-VALS #:image img #:drawables (vector again))"
                " (pt-dump again " + scheme_string(after_last) + ")"
                " (pt-write " + scheme_string(cancel) + " (catch \"failed\" (plug-in-pellisand"
                " #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector cancelled)) \"done\"))"
                " (pt-dump cancelled " + scheme_string(after_cancel) + ")"
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(420)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    r.log = session.log();
    r.ok_call = Gimp3Session::read_text(ok);
    r.cancel_call = Gimp3Session::read_text(cancel);
    r.after_ok = Gimp3Session::read_bytes(after_ok);
    r.after_last_values = Gimp3Session::read_bytes(after_last);
    r.after_cancel = Gimp3Session::read_bytes(after_cancel);
    return r;
  }();
  return r;
}

TEST(Dialog, OkRunsTheMethodOfThePageInFrontWithTheValuesShown) {
  EXPECT_EQ(results().ok_call, "\"done\"");
  EXPECT_NE(results().expected, results().pixels);
  EXPECT_EQ(results().after_ok, results().expected);
}

TEST(Dialog, ALastValuesRunTakesTheValuesOfTheDialog) {
  EXPECT_EQ(results().after_last_values, results().expected);
}

// Storing the last values must not warn (GIMP shows plug-in warnings to
// the user): GIMP 3.2 warned for the template layer on every OK.
TEST(Dialog, StoringTheLastValuesWarnsOfNothing) {
  EXPECT_EQ(results().log.find("couldn't serialize"), std::string::npos) << results().log;
  EXPECT_EQ(results().log.find("LibGimpConfig-WARNING"), std::string::npos) << results().log;
}

// Building, answering and closing the dialog asks nothing of GTK or
// libgimp that they refuse.
TEST(Dialog, LeavesNoCriticalOnTheTerminal) { EXPECT_EQ(plug_in_criticals(results().log), ""); }

// The plug-in returns GIMP's cancel status, which Script-Fu does not count
// as an error.
TEST(Dialog, CancelLeavesTheLayer) {
  EXPECT_EQ(results().cancel_call, "\"done\"");
  EXPECT_EQ(results().after_cancel, results().pixels);
}

// The answer has no clock before GIMP is up, so it must end with the
// session: a dialog that never opens fails it then instead of hanging it.
TEST(AnsweredDialogs, ADialogThatNeverOpensFailsOnceTheSessionEnds) {
  Gimp3Session session;
  AnsweredDialogs dialogs(session, "open_dialog; press 56\n");
  const std::string ran = session.file("ran");
  session.add("(pt-write " + scheme_string(ran) + " \"no dialog\")");
  EXPECT_TRUE(session.run(300)) << session.log();
  EXPECT_EQ(Gimp3Session::read_text(ran), "\"no dialog\"");
  // The script's own wait for a dialog is 300 s: only the session's end
  // can stop it within a minute.
  const auto ended = std::chrono::steady_clock::now();
  EXPECT_FALSE(dialogs.finish());
  EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(60));
}

}  // namespace
