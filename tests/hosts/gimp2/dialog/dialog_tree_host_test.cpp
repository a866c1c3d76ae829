// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of the GIMP 2.10 dialog, read from its widgets in the
// real GIMP: the tests' GTK module writes the dialog's widget tree, while the
// driver answers it with xdotool. Every control explains itself, and the
// template list opens on a layer that changes something.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "dialog_driver.h"
#include "host_case.h"
#include "widget_tree.h"

namespace {

constexpr int WIDTH = 24, HEIGHT = 16;
constexpr const char *SETTINGS_TITLE = "Pellisand 0.11";

HostLayer small_photo() {
  HostLayer layer;
  layer.width = WIDTH;
  layer.height = HEIGHT;
  layer.type = 0;
  layer.pixels = pattern_bytes(WIDTH * HEIGHT * 3, 11);
  return layer;
}

std::string record_bytes(const FilterSettings &settings) {
  uint8_t bytes[sizeof settings];
  std::memcpy(bytes, &settings, sizeof settings);
  std::ostringstream s;
  s << "(gimp-procedural-db-set-data \"plug-in-pellisand\" 72 (list->vector (list";
  for (uint8_t b : bytes) s << " " << int(b);
  s << ")))";
  return s.str();
}

// The ids the host gave the layer and the other layer (-1: none).
std::string write_ids(const std::string &file, const std::string &other) {
  return "(pt-write " + scheme_string(file) + " (list layer " + other + "))";
}

// The stored record's template, as its two low bytes.
std::string write_stored_template(const std::string &file) {
  return "(pt-write " + scheme_string(file) +
         " (list (aref (cadr (gimp-procedural-db-get-data \"plug-in-pellisand\")) 12)"
         " (aref (cadr (gimp-procedural-db-get-data \"plug-in-pellisand\")) 13)))";
}

std::vector<int> read_ints(const std::string &file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char &c : text)
    if (c == '(' || c == ')') c = ' ';
  std::istringstream values(text);
  std::vector<int> ints;
  int value;
  while (values >> value) ints.push_back(value);
  return ints;
}

struct TreeSession {
  GimpSession gimp;
  std::string setup_error, trees, with_other_ids, with_other_template, alone_ids, alone_template, refused_record,
      driver_problems;
  bool ran = false;
  int answered = 0, expected = 0;

  void run_all() {
    std::string missing;
    if (!display_tools_available(&missing)) {
      setup_error = "missing: " + missing;
      return;
    }
    trees = gimp.file("widget-trees.txt");
    gimp.set_env("GTK_MODULES", WIDGET_TREE_MODULE);
    gimp.set_env("PELLISAND_WIDGET_TREE", trees);
    const std::string other_layer = "(pt-add-layer img " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) +
                                    " 0 " + scheme_string(gimp.write_bytes("other.pixels", pattern_bytes(WIDTH * HEIGHT * 3, 5))) + ")";
    std::vector<DialogStep> steps;
    PluginCall interactive;
    interactive.run_mode = 0;
    // No stored record: the list opens on the image's other layer, though
    // the layer itself, above it, comes first in the list.
    with_other_ids = gimp.file("with-other.ids");
    add_layer_case(gimp, "with_other", small_photo(), interactive,
                   "(define other " + other_layer + ") (gimp-image-lower-item img other) " +
                       write_ids(with_other_ids, "other"));
    with_other_template = gimp.file("with-other.template");
    gimp.add(write_stored_template(with_other_template));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::Click, COLOR_TAB, ""}, {DialogAction::Wait, {}, ""}}, Answer::Ok});
    // A stored template that is no layer any more, and no other layer: the layer itself.
    FilterSettings gone = default_filter_settings();
    gone.template_ = 30000;
    alone_ids = gimp.file("alone.ids");
    add_layer_case(gimp, "alone", small_photo(), interactive, record_bytes(gone) + " " + write_ids(alone_ids, "-1"));
    alone_template = gimp.file("alone.template");
    gimp.add(write_stored_template(alone_template));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::Wait, {}, ""}}, Answer::Ok});
    // On the Highpass page the stored record opens on: a sigma beyond the range.
    refused_record = gimp.file("refused.record");
    add_layer_case(gimp, "refused", small_photo(), interactive);
    gimp.add("(pt-write " + scheme_string(refused_record) +
             " (vector->list (cadr (gimp-procedural-db-get-data \"plug-in-pellisand\"))))");
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::TypeInto, XSIGMA_FIELD, "1500"}, {DialogAction::Wait, {}, ""}},
                     Answer::Ok});
    expected = static_cast<int>(steps.size());
    DialogDriver driver(steps, gimp.ready_marker());
    ran = gimp.run(300);
    driver.stop();
    answered = driver.answered();
    for (const std::string &p : driver.problems()) driver_problems += p + "\n";
  }
};

class DialogTreeHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    seen_ = new TreeSession();
    seen_->run_all();
  }
  static void TearDownTestSuite() {
    delete seen_;
    seen_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(seen_->setup_error, "");
    ASSERT_TRUE(seen_->ran) << seen_->gimp.log();
    ASSERT_EQ(seen_->driver_problems, "");
    ASSERT_EQ(seen_->answered, seen_->expected);
  }
  static TreeSession *seen_;
};

TreeSession *DialogTreeHostTest::seen_ = nullptr;

// The template's id as the record's two low bytes hold it.
int stored_template(const std::string &file) {
  const std::vector<int> bytes = read_ints(file);
  return bytes.size() == 2 ? bytes[0] + 256 * bytes[1] : -1;
}

TEST_F(DialogTreeHostTest, EveryControlOfBothPagesHasATooltip) {
  const std::vector<WidgetTree> trees = read_widget_trees(seen_->trees);
  ASSERT_FALSE(trees.empty()) << "the GTK module wrote no widget tree";
  for (const WidgetTree &tree : trees) {
    EXPECT_EQ(tree.title, SETTINGS_TITLE);
    int controls = 0;
    for (const WidgetLine &w : tree.widgets) controls += w.control && w.visible;
    EXPECT_GT(controls, 12) << "the tree holds too few controls to be the dialog's";
    const std::vector<std::string> unexplained = unexplained_controls(tree);
    EXPECT_TRUE(unexplained.empty()) << testing::PrintToString(unexplained);
  }
  // The tooltips are the table's, not the registered descriptions.
  const WidgetTree &first = trees.front();
  EXPECT_NE(find_widget(first, "GtkCheckButton", procedure_parameter(PARAM_COLOR_BLUR).dialog_label), nullptr);
  EXPECT_EQ(find_widget(first, "GtkCheckButton", procedure_parameter(PARAM_COLOR_BLUR).dialog_label)->tooltip,
            procedure_parameter(PARAM_COLOR_BLUR).tooltip);
  EXPECT_NE(find_widget(first, "GtkSpinButton", "", procedure_parameter(PARAM_NSAMPLES).tooltip), nullptr);
}

TEST_F(DialogTreeHostTest, TheTemplateOpensOnAnotherLayerOfTheImage) {
  const std::vector<int> ids = read_ints(seen_->with_other_ids);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(stored_template(seen_->with_other_template), ids[1] & 0xffff) << "layer " << ids[0] << ", other " << ids[1];
}

TEST_F(DialogTreeHostTest, AGoneTemplateWithNoOtherLayerFallsBackToTheLayer) {
  const std::vector<int> ids = read_ints(seen_->alone_ids);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(stored_template(seen_->alone_template), ids[0] & 0xffff);
}

// The refusal is told under the pages while the dialog is open, and the
// sigma stays as it was (64, the record's) instead of clamped to 1000.
TEST_F(DialogTreeHostTest, ASigmaTypedBeyondTheRangeIsToldAndKept) {
  const std::vector<WidgetTree> trees = read_widget_trees(seen_->trees);
  ASSERT_FALSE(trees.empty());
  const char *told = "X Sigma: 1500 is beyond its range, 1 to 1000. It stays at 64.";
  EXPECT_EQ(find_widget(trees.front(), "GtkLabel", told), nullptr) << "told before anything was typed";
  EXPECT_NE(find_widget(trees.back(), "GtkLabel", told), nullptr);
  const std::vector<int> stored = read_ints(seen_->refused_record);
  const std::vector<uint8_t> bytes(stored.begin(), stored.end());
  FilterSettings settings = default_filter_settings();
  settings.hp_xsigma = settings.hp_ysigma = 0;
  ASSERT_TRUE(decode_stored_settings(bytes.data(), bytes.size(), &settings)) << bytes.size() << " bytes";
  EXPECT_EQ(settings.hp_xsigma, 64.0f);
  EXPECT_EQ(settings.hp_ysigma, 64.0f);
}

}  // namespace
