// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 dialog's "Save to File…" and "Load from File…" on an X display
// (Xvfb), each file chooser answered by typing the file's path: a loaded
// file sets the controls that OK runs, and the saved file holds the values
// shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "gimp3_session.h"

namespace {

constexpr int WIDTH = DialogLayer::WIDTH, HEIGHT = DialogLayer::HEIGHT;

// The buttons, under the pages: from the dialog's left edge, where the
// pages begin whatever the preview beside them takes (click counts from the
// right edge, so the shell works it out once the dialog's width is known).
constexpr const char *SAVE_TO_FILE = "$((WIDTH - 85)) 452";
constexpr const char *LOAD_FROM_FILE = "$((WIDTH - 240)) 452";

// The chooser opens at 0,0, larger than the screen: made to fit first, once
// it is there (a loaded machine opens it late). Its location entry (Ctrl+L)
// completes what is typed at its end, and on a loaded machine a completion
// ("/tmp/pellisand-gimp3-" to its one folder) lands between the keys: so the
// file's name is typed first and its folder before it, from Home, where
// nothing is completed. Open waits until the chooser has looked the file up;
// `type` takes every word after it, so Return is a command of its own. The
// next step waits until the chooser has gone.
std::string answer_chooser(const std::string &path) {
  const std::string chooser = "xdotool search --onlyvisible --name 'Pellisand Settings'";
  const size_t slash = path.rfind('/') + 1;
  return "for i in $(seq 300); do " + chooser + " >/dev/null 2>&1 && break; sleep 0.2; done; sleep 1; " + chooser +
         " windowsize %@ 900 600 windowmove %@ 0 0; sleep 1; "
         "xdotool mousemove 150 150 key ctrl+l sleep 0.5 key ctrl+a type --delay 50 '" + path.substr(slash) +
         "'; xdotool key Home type --delay 50 '" + path.substr(0, slash) +
         "'; sleep 2; xdotool key Return; "
         "for i in $(seq 300); do " + chooser + " >/dev/null 2>&1 || break; sleep 0.2; done; sleep 1.5; ";
}

struct Results {
  std::vector<uint8_t> pixels, expected, after_load, after_save;
  std::string saved_text, log;
};

const Results &results() {
  static const Results r = [] {
    Results r;
    const DialogLayer layer = gauss_dialog_layer();
    r.pixels = layer.pixels;
    r.expected = layer.expected;
    Gimp3Session session;
    const std::string text = "method = gauss\nxsigma = 2.5\nysigma = 1.5\n";
    const std::string loaded = session.write_bytes("loaded.pellisand", std::vector<uint8_t>(text.begin(), text.end()));
    const std::string saved = session.file("saved.pellisand");
    // The first dialog loads the file over the call's Polynome and OKs; the
    // second, on those last values, saves them and OKs.
    AnsweredDialogs dialogs(session, std::string("open_dialog; click ") + LOAD_FROM_FILE + "; " +
                                         answer_chooser(loaded) + "press 56; open_dialog; click " + SAVE_TO_FILE +
                                         "; " + answer_chooser(saved) + "press 56\n");
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", r.pixels));
    const std::string after_load = session.file("after-load"), after_save = session.file("after-save");
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    session.add("(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))"
                " (layer (pt-add-layer img " + size + " 0 " + pixels + "))"
                " (again (pt-add-layer img " + size + " 0 " + pixels + ")))"
                " (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector layer)"
                " #:method 2 #:xsigma 9 #:ysigma 9)"
                " (pt-dump layer " + scheme_string(after_load) + ")"
                " (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector again))"
                " (pt-dump again " + scheme_string(after_save) + ")"
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(300)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    r.log = session.log();
    r.saved_text = Gimp3Session::read_text(saved);
    r.after_load = Gimp3Session::read_bytes(after_load);
    r.after_save = Gimp3Session::read_bytes(after_save);
    return r;
  }();
  return r;
}

TEST(SettingsFile, ALoadedFileSetsTheControlsThatOkRuns) {
  EXPECT_NE(results().expected, results().pixels);
  EXPECT_EQ(results().after_load, results().expected);
}

TEST(SettingsFile, SaveWritesTheValuesShown) {
  EXPECT_EQ(results().saved_text,
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = gauss\nxsigma = 2.5\nysigma = 1.5\ncorrection = subtract\nstrength = 100\ntile = off\n");
  EXPECT_EQ(results().after_save, results().expected);
}

}  // namespace
