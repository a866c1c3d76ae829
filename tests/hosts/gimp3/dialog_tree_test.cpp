// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of the GIMP 3 dialog, read from its widgets in the real
// GIMP through the tests' GTK module while a script answers it with xdotool:
// every control explains itself, the controls a run would not read are
// greyed out as in GIMP 2.10, the template list opens on another layer, and
// without the GEGL module "Preview on canvas" is greyed out and says why.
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

// In the dialog opened on Gauss with the colour blur off: Polynome, then the
// "Adjust color" tab, then the blur's check box, each found in the latest
// widget tree; OK runs the colour adjustment.
const char *const ANSWER = R"SH(
at() {  # clicks the middle of the last visible widget of type $1 showing text $2
  sleep 1
  spot=$(awk -F'\t' -v type="$1" -v text="$2" '$2 == type && $10 == text && $5 == 1 {x = int($6 + $8 / 2); y = int($7 + $9 / 2)} END {print x, y}' "$tree")
  click_spot "$1 $2"
}
tab() {  # clicks the first tab of the last notebook
  sleep 1
  spot=$(awk -F'\t' '$2 == "GtkNotebook" && $5 == 1 {x = $6 + 40; y = $7 + 12} END {print x, y}' "$tree")
  click_spot "the first tab"
}
click_spot() {  # a widget not found is reported, and the dialog still answered
  case "$spot" in
    [0-9]*' '[0-9]*) xdotool mousemove $((X + ${spot% *})) $((Y + ${spot#* })) click 1 ;;
    *) echo "answer: no $1 in the widget tree" >&2 ;;
  esac
}
open_dialog
at GtkRadioButton Polynome
tab
at GtkCheckButton 'Blur images before adjustment'
sleep 1
press 56
)SH";

struct Seen {
  std::vector<WidgetTree> trees;
  std::string ids, last_values, call, log;
};

const Seen &seen() {
  static const Seen s = [] {
    Seen s;
    Gimp3Session session;
    WatchedWidgets widgets(session);
    AnsweredDialogs dialogs(session, "tree='" + widgets.path() + "'\n" + ANSWER);
    const DialogLayer layer = gauss_dialog_layer();
    const std::string pixels = scheme_string(session.write_bytes("layer.pixels", layer.pixels));
    const std::string ids = session.file("ids"), call = session.file("call");
    const std::string size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT);
    // The other layer lies below the layer, which the list shows first.
    session.add("(let* ((img (pt-image " + size + " 0 PRECISION-U8-NON-LINEAR))"
                " (layer (pt-add-layer img " + size + " 0 " + pixels + "))"
                " (other (pt-add-layer img " + size + " 0 " + pixels + ")))"
                " (gimp-image-lower-item img other)"
                " (pt-write " + scheme_string(ids) + " (list layer other))"
                " (pt-write " + scheme_string(call) + " (catch \"failed\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE"
                " #:image img #:drawables (vector layer) #:method 1) \"done\"))"
                " (gimp-image-delete img))");
    EXPECT_TRUE(session.run(420)) << session.log();
    EXPECT_TRUE(dialogs.finish());
    s.log = session.log();
    s.trees = widgets.trees();
    s.ids = Gimp3Session::read_text(ids);
    s.call = Gimp3Session::read_text(call);
    const std::filesystem::path last = std::filesystem::path(session.file("profile")) / "plug-in-settings" /
                                       "GimpProcedureConfigRun-plug-in-pellisand.last";
    s.last_values = Gimp3Session::read_text(last.string());
    return s;
  }();
  return s;
}

const WidgetLine *control_of(const WidgetTree &tree, const ParameterInfo &row) {
  return find_widget(tree, "GimpSpinButton", "", row.tooltip) ? find_widget(tree, "GimpSpinButton", "", row.tooltip)
                                                              : find_widget(tree, "GtkSpinButton", "", row.tooltip);
}

bool sensitive(const WidgetTree &tree, const ParameterInfo &row) {
  const WidgetLine *control = control_of(tree, row);
  EXPECT_NE(control, nullptr) << row.name;
  return control && control->sensitive;
}

TEST(DialogTree, EveryControlOfBothPagesHasATooltip) {
  ASSERT_GE(seen().trees.size(), 3u) << seen().log;
  for (const WidgetTree &tree : seen().trees) {
    EXPECT_EQ(tree.title, "Pellisand");
    int controls = 0;
    for (const WidgetLine &w : tree.widgets) controls += w.control && w.visible;
    EXPECT_GT(controls, 12) << "the tree holds too few controls to be the dialog's";
    const std::vector<std::string> unexplained = unexplained_controls(tree);
    EXPECT_TRUE(unexplained.empty()) << testing::PrintToString(unexplained);
  }
}

// Opened on Gauss with the blur off, as GIMP 2.10 would show it.
TEST(DialogTree, WhatARunWouldNotReadIsGreyedOut) {
  ASSERT_FALSE(seen().trees.empty());
  const WidgetTree &opened = seen().trees.front();
  for (int polynome : {PARAM_DEGREE_X, PARAM_DEGREE_Y, PARAM_NSAMPLES})
    EXPECT_FALSE(sensitive(opened, procedure_parameter(polynome))) << procedure_parameter(polynome).name;
  for (int blurred : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA})
    EXPECT_FALSE(sensitive(opened, record_setting(blurred))) << record_setting(blurred).name;
  EXPECT_TRUE(sensitive(opened, procedure_parameter(PARAM_XSIGMA)));
}

TEST(DialogTree, PolynomeAndTheBlurMakeTheirSettingsLive) {
  ASSERT_FALSE(seen().trees.empty());
  const WidgetTree &last = seen().trees.back();
  for (int polynome : {PARAM_DEGREE_X, PARAM_DEGREE_Y, PARAM_NSAMPLES})
    EXPECT_TRUE(sensitive(last, procedure_parameter(polynome))) << procedure_parameter(polynome).name;
  for (int blurred : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA})
    EXPECT_TRUE(sensitive(last, record_setting(blurred))) << record_setting(blurred).name;
}

TEST(DialogTree, TheTemplateOpensOnAnotherLayerOfTheImage) {
  EXPECT_EQ(seen().call, "\"done\"") << seen().log;
  const std::string ids = seen().ids;  // "(LAYER OTHER)"
  const std::string other = ids.substr(ids.find(' ') + 1, ids.find(')') - ids.find(' ') - 1);
  EXPECT_NE(seen().last_values.find("(last-template " + other + ")"), std::string::npos)
      << ids << "\n" << seen().last_values;
}

}  // namespace

namespace {

TEST(DialogTree, WithoutTheModuleTheCanvasPreviewIsGreyedOutAndSaysWhy) {
  ASSERT_FALSE(seen().trees.empty());
  const WidgetLine *toggle = find_widget(seen().trees.front(), "GtkCheckButton", "Preview on canvas");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->sensitive);
  EXPECT_NE(toggle->tooltip.find("GEGL module"), std::string::npos) << toggle->tooltip;
}

}  // namespace
