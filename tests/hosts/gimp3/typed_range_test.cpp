// SPDX-License-Identifier: GPL-3.0-or-later
// Sigmas typed into the GIMP 3 dialog in the real GIMP, found through the
// tests' GTK module while a script types with xdotool: one beyond the range
// is refused with a line under the pages and OK runs with the value kept;
// a big photo's 500 reaches the core as typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "answered_dialogs.h"
#include "core/settings/parameter_table.h"
#include "gimp3_session.h"
#include "watched_widgets.h"
#include "widget_tree.h"

namespace {

constexpr int WIDTH = DialogLayer::WIDTH, HEIGHT = DialogLayer::HEIGHT;

// Both dialogs open on Gauss. The first gets 1500 in X sigma, the second
// 500; a spin takes typed text when it is left, so Tab follows.
const char *const ANSWER = R"SH(
type_sigma() {  # clicks into the spin whose tooltip starts with $xtip in the latest tree and types $1
  sleep 1
  spot=$(awk -F'\t' -v tip="$xtip" '($2 == "GimpSpinButton" || $2 == "GtkSpinButton") && index($11, tip) == 1 && $5 == 1 {x = int($6 + $8 / 3); y = int($7 + $9 / 2)} END {print x, y}' "$tree")
  case "$spot" in
    [0-9]*' '[0-9]*) xdotool mousemove $((X + ${spot% *})) $((Y + ${spot#* })) click 1 key ctrl+a type --delay 80 "$1"
                     xdotool key Tab ;;
    *) echo "answer: no X sigma spin in the widget tree" >&2 ;;
  esac
}
open_dialog
type_sigma 1500
sleep 2
press 56
open_dialog
type_sigma 500
sleep 2
press 56
)SH";

struct Seen {
  std::vector<uint8_t> pixels, after_refused, after_typed;
  std::vector<WidgetTree> trees;
  std::string refused_call, typed_call, last_values, log;
};

const Seen &seen() {
  static const Seen s = [] {
    Seen s;
    Gimp3Session session;
    WatchedWidgets widgets(session);
    // The tooltip's first words hold no quote for the shell.
    const std::string xtip = std::string(procedure_parameter(PARAM_XSIGMA).tooltip).substr(0, 40);
    AnsweredDialogs dialogs(session, "tree='" + widgets.path() + "'\nxtip='" + xtip + "'\n" + ANSWER);
    s.pixels = gauss_dialog_layer().pixels;
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", s.pixels));
    const std::string refused = session.file("refused"), typed = session.file("typed"),
                      after_refused = session.file("after-refused"), after_typed = session.file("after-typed");
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    auto call = [](const std::string &file, const char *layer) {
      return " (pt-write " + scheme_string(file) + " (catch \"failed\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE"
             " #:image img #:drawables (vector " + layer + ") #:method 1 #:xsigma 2.5 #:ysigma 1.5) \"done\"))";
    };
    session.add("(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))"
                " (first (pt-add-layer img " + size + " 0 " + pixels + "))"
                " (second (pt-add-layer img " + size + " 0 " + pixels + ")))" +
                call(refused, "first") + " (pt-dump first " + scheme_string(after_refused) + ")" +
                call(typed, "second") + " (pt-dump second " + scheme_string(after_typed) + ")"
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(420)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    s.log = session.log();
    s.trees = widgets.trees();
    s.refused_call = Gimp3Session::read_text(refused);
    s.typed_call = Gimp3Session::read_text(typed);
    s.after_refused = Gimp3Session::read_bytes(after_refused);
    s.after_typed = Gimp3Session::read_bytes(after_typed);
    s.last_values = Gimp3Session::read_text((std::filesystem::path(session.file("profile")) / "plug-in-settings" /
                                             "GimpProcedureConfigRun-plug-in-pellisand.last")
                                                .string());
    return s;
  }();
  return s;
}

constexpr const char *TOLD = "X Sigma: 1500 is beyond its range, 1 to 1000. It stays at 2.5.";

bool told_in(const WidgetTree &tree) { return find_widget(tree, "GtkLabel", TOLD) != nullptr; }

TEST(TypedRange, ASigmaBeyondTheRangeIsToldUnderThePages) {
  ASSERT_FALSE(seen().trees.empty()) << seen().log;
  EXPECT_FALSE(told_in(seen().trees.front())) << "told before anything was typed";
  bool told = false;
  for (const WidgetTree &tree : seen().trees) told = told || told_in(tree);
  EXPECT_TRUE(told);
}

// GTK would have clamped 1500 to 1000; OK runs with the 2.5 kept.
TEST(TypedRange, OkAfterARefusedSigmaRunsWithTheValueKept) {
  EXPECT_EQ(seen().refused_call, "\"done\"") << seen().log;
  const std::vector<uint8_t> kept = gauss_dialog_layer().expected, clamped = gauss_of_dialog_layer(seen().pixels, 1000, 1000);
  ASSERT_NE(kept, clamped);
  EXPECT_EQ(seen().after_refused, kept);
}

// The chain sets Y to the X typed; the last values held 2.5 and 1.5. (On
// the small layer a blur this wide is nearly its mean, and the high-pass
// gives back nearly the layer.)
TEST(TypedRange, ASigmaOf500TypedGivesTheCoresBytes) {
  EXPECT_EQ(seen().typed_call, "\"done\"") << seen().log;
  const std::vector<uint8_t> expected = gauss_of_dialog_layer(seen().pixels, 500, 500);
  ASSERT_FALSE(expected.empty());
  EXPECT_NE(expected, gauss_dialog_layer().expected) << "the typed sigma would change nothing";
  EXPECT_EQ(seen().after_typed, expected);
  // On this layer 500 and a clamped 128 or 1000 blur alike; the run's stored values tell them apart.
  EXPECT_NE(seen().last_values.find("\n(xsigma 500)\n"), std::string::npos) << seen().last_values;
}

}  // namespace
