// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/sigma_group.h"

#include <gtest/gtest.h>
// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "hosts/common/typed_value_check.h"
#include "widget_test_support.h"

namespace {

// Drives a real sigma group widget and checks what reaches the two floats it is bound to. The
// fixture owns those floats, build puts a group into an unshown window, and the tests then change
// the spins or the chain and compare x, y and the displayed values. Starting values have to be set
// before build, because the group reads them as it is made. The parameterised fixtures at the end
// reuse build for two settings, the colour page's and the high-pass kernel's, which differ in
// range, step and digits.
class SigmaGroupTest : public ::testing::Test {
 protected:
  float x = 2.0f;
  float y = 2.0f;
  GtkWidget *window = nullptr;
  GtkWidget *top = nullptr;
  SigmaGroupData *group = nullptr;

  // The colour page's group unless told otherwise.
  void build(bool highpass = false) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    top = highpass ? create_sigma_group(&x, &y, procedure_parameter(PARAM_XSIGMA), procedure_parameter(PARAM_YSIGMA))
                   : create_sigma_group(&x, &y, record_setting(SETTING_COLOR_XSIGMA), record_setting(SETTING_COLOR_YSIGMA));
    // The window takes over the group, so destroying the window in TearDown destroys the group and
    // its spins as well.
    gtk_container_add(GTK_CONTAINER(window), top);
    // The record hangs on the outer widget under "wdata"; group is null until build has run, so
    // set_chain needs build first.
    group = wdata_of<SigmaGroupData>(top);
  }
  void TearDown() override {
    // A test that stopped before build leaves window null.
    if (window) gtk_widget_destroy(window);
  }
  void set_chain(bool active) { gimp_chain_button_set_active(GIMP_CHAIN_BUTTON(group->chain), active); }
};

TEST_F(SigmaGroupTest, ChainedChangeOfEitherSideCopiesToTheOther) {
  build();
  // 3.5 has an exact binary form, so it passes through the float and back to the other spin
  // unchanged and plain equality holds.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 3.5);
  EXPECT_EQ(x, 3.5f);
  EXPECT_EQ(y, 3.5f);
  EXPECT_EQ(spin_value(group->yspin), 3.5);

  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), 7.2);
  EXPECT_EQ(x, 7.2f);
  EXPECT_EQ(y, 7.2f);
  // 7.2 has no exact binary form. Y's spin keeps the double, but X's spin receives the value after
  // it was stored as a float, so the expected number is 7.2f widened, about 7.1999998.
  EXPECT_DOUBLE_EQ(spin_value(group->xspin), static_cast<double>(7.2f));
  // The guard has to be back at zero after the change, or the callbacks would ignore the next
  // edit.
  EXPECT_EQ(group->updating, 0);
}

TEST_F(SigmaGroupTest, OpenChainChangesOnlyTheEditedSide) {
  build();
  // The group starts with its chain closed, so independent edits need it opened first.
  set_chain(false);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 3.5);
  EXPECT_EQ(x, 3.5f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(spin_value(group->yspin), 2.0);
  // This edit goes through the entry text, so the typed path is covered with an open chain as well
  // as the programmatic one.
  type_into(group->yspin, "5.0");
  EXPECT_EQ(x, 3.5f);
  EXPECT_EQ(y, 5.0f);
}

TEST_F(SigmaGroupTest, ClosingTheChainDoesNotEqualiseUntilTheNextChange) {
  build();
  set_chain(false);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), 5.0);
  // Closing the chain only affects later changes: x stays 2 and y stays 5 until the Y spin moves
  // to 6, which then sets both.
  set_chain(true);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 5.0f);
  EXPECT_EQ(spin_value(group->xspin), 2.0);

  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), 6.0);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(spin_value(group->xspin), 6.0);
}

TEST_F(SigmaGroupTest, CallbacksDoNothingWhileUpdating) {
  build();
  // Raising the flag by hand puts the group in the state it has while it copies a value to the
  // other spin; changes made now must not reach x or y.
  group->updating = 1;
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 9.0);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->yspin), 8.0);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(spin_value(group->yspin), 8.0) << "the chain must not have copied X into the Y spin";
}

// Re-entry from the copied spin would store Y's own (clamped) value back into X;
// the guard keeps the edited side's value.
TEST_F(SigmaGroupTest, GuardKeepsTheEditedValueWhenTheOtherSpinClamps) {
  build(true);
  // The current value, 2, lies inside the new range, so narrowing it changes nothing yet. Only Y's
  // spin is limited; X's still goes up to 1000.
  gtk_spin_button_set_range(GTK_SPIN_BUTTON(group->yspin), 1.0, 10.0);
  // X's callback stores 50 in both floats and then sets Y's spin, which stops at 10. An unguarded
  // Y callback would store that 10 in y and, through the chain, in x.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 50.0);
  EXPECT_EQ(x, 50.0f);
  EXPECT_EQ(y, 50.0f);
  EXPECT_EQ(spin_value(group->yspin), 10.0);
}

TEST_F(SigmaGroupTest, StoresTheValueNarrowedToFloat) {
  build();
  // The double 0.1 is slightly below the colour range's lower end, which is 0.1f widened (about
  // 0.1000000015). The spin moves it up to that end, and the stored float is 0.1f either way.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 0.1);
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(y, 0.1f);
}

TEST_F(SigmaGroupTest, BuildingWritesNothingAndOnlyTheDisplayIsClamped) {
  // Both values are outside the colour range of 0.1 to 16, one on each side, and are set before
  // build so that the group starts from them.
  x = 20.0f;
  y = 0.05f;
  build();
  EXPECT_EQ(x, 20.0f);
  EXPECT_EQ(y, 0.05f);
  // The spin shows the limit 16 while x still holds 20: filling the spins must not run the
  // callbacks' store.
  EXPECT_EQ(spin_value(group->xspin), 16.0);
  EXPECT_DOUBLE_EQ(spin_value(group->yspin), static_cast<double>(0.1f));
  EXPECT_EQ(group->updating, 0);
}

TEST_F(SigmaGroupTest, PowerRowStaysHiddenWhenTheWindowIsShownWithAll) {
  build();
  // gtk_widget_show_all shows every descendant not exempted from it, so a row that was merely
  // hidden would reappear here.
  gtk_widget_show_all(window);
  GtkWidget *power_label = find_label(top, "Power:");
  ASSERT_NE(power_label, nullptr);
  // Visibility is the widget's own flag, and find_label walks hidden widgets too, so the label is
  // found although it is not shown.
  EXPECT_FALSE(gtk_widget_get_visible(power_label));
  EXPECT_FALSE(gtk_widget_get_visible(group->power_spin));
  for (GtkWidget *shown :
       {group->xspin, group->yspin, group->chain, find_label(top, "X Sigma:"), find_label(top, "Y Sigma:")})
    EXPECT_TRUE(gtk_widget_get_visible(shown));

  // The hidden spin still exists and can change value; that change must leave both sigmas alone.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->power_spin), 5.0);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 2.0f);
}

// One row of expected spin settings. digits has a second use: zero selects the high-pass group in
// build and names the case "Kernel".
struct RangeCase {
  float min, max, step;
  guint digits;
};
// GoogleTest finds this by argument type and prints it for a failing case instead of the struct's
// raw bytes.
void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.min << ".." << c.max << " step " << c.step; }

class SigmaGroupRangeTest : public SigmaGroupTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SigmaGroupRangeTest, SpinsTakeRangeStepAndDigitsFromTheParameterTable) {
  const RangeCase c = GetParam();
  // The colour page's range has digits; the high-pass kernel's is whole numbers.
  build(!c.digits);
  for (GtkWidget *spin : {group->xspin, group->yspin}) {
    GtkAdjustment *adjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(spin));
    // The expected limits are floats widened to double, as the spin's are: 0.1f becomes about
    // 0.1000000015, which EXPECT_DOUBLE_EQ would not accept as 0.1.
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_lower(adjustment), static_cast<double>(c.min));
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_upper(adjustment), static_cast<double>(c.max));
    EXPECT_DOUBLE_EQ(gtk_adjustment_get_step_increment(adjustment), static_cast<double>(c.step));
    EXPECT_EQ(gtk_spin_button_get_digits(GTK_SPIN_BUTTON(spin)), c.digits);
  }
  // The power spin's range, digits and value are literals because they are the same for both
  // groups.
  GtkAdjustment *power = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(group->power_spin));
  EXPECT_DOUBLE_EQ(gtk_adjustment_get_lower(power), 0.01);
  EXPECT_DOUBLE_EQ(gtk_adjustment_get_upper(power), 100.0);
  EXPECT_EQ(gtk_spin_button_get_digits(GTK_SPIN_BUTTON(group->power_spin)), 2u);
  EXPECT_EQ(spin_value(group->power_spin), 2.0);
  EXPECT_TRUE(gimp_chain_button_get_active(GIMP_CHAIN_BUTTON(group->chain)));
}

INSTANTIATE_TEST_SUITE_P(ColourAndKernel, SigmaGroupRangeTest,
                         ::testing::Values(RangeCase{0.1f, 16.0f, 0.1f, 1}, RangeCase{1.0f, 1000.0f, 1.0f, 0}),
                         [](const auto &info) { return info.param.digits ? "Colour" : "Kernel"; });

// One text typed into the X spin with its outcome. A refused text expects stored to be 2, the
// value the fixture starts with.
struct TypedSigmaCase {
  bool highpass;
  const char *typed;
  float stored;      // in both sigmas, through the closed chain
  const char *told;  // the dialog's refusal; "" takes the value
};
void PrintTo(const TypedSigmaCase &c, std::ostream *os) { *os << (c.highpass ? "kernel " : "colour ") << c.typed; }

class SigmaGroupTypedTest : public SigmaGroupTest, public ::testing::WithParamInterface<TypedSigmaCase> {};

// Both ends of each range are taken as typed (the colour range's lower end
// is a float's 0.1); a value beyond them is refused, not clamped.
TEST_P(SigmaGroupTypedTest, TypedSigmasBeyondTheRangeAreRefusedAndKeepThePreviousValue) {
  const TypedSigmaCase c = GetParam();
  build(c.highpass);
  // The label is never put into a container, so the test takes the floating reference itself and
  // drops it at the end. It must exist before the typing to receive the refusal.
  GtkWidget *refusals = g_object_ref_sink(refusal_label_new(window));
  type_into(group->xspin, c.typed);
  EXPECT_EQ(x, c.stored);
  EXPECT_EQ(y, c.stored);
  // The spin may hold a double that a float can't represent, such as the one for 0.1, so it is
  // narrowed before comparing.
  EXPECT_EQ(static_cast<float>(spin_value(group->xspin)), c.stored);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(refusals)), c.told);
  g_object_unref(refusals);
}

INSTANTIATE_TEST_SUITE_P(
    ColourAndKernel, SigmaGroupTypedTest,
    ::testing::Values(TypedSigmaCase{true, "500", 500.0f, ""}, TypedSigmaCase{true, "1000", 1000.0f, ""},
                      TypedSigmaCase{true, "1", 1.0f, ""},
                      TypedSigmaCase{true, "1500", 2.0f, "X Sigma: 1500 is beyond its range, 1 to 1000. It stays at 2."},
                      TypedSigmaCase{true, "0", 2.0f, "X Sigma: 0 is beyond its range, 1 to 1000. It stays at 2."},
                      TypedSigmaCase{false, "0.1", 0.1f, ""}, TypedSigmaCase{false, "16", 16.0f, ""},
                      TypedSigmaCase{false, "16.5", 2.0f,
                                     "X Sigma: 16.5 is beyond its range, 0.1 to 16. It stays at 2."},
                      TypedSigmaCase{false, "", 2.0f, "X Sigma: \"\" is not a number; it takes 0.1 to 16. It stays at 2."}));

TEST_F(SigmaGroupTest, CellsSitWhereTheLayoutPutsThem) {
  build();
  // Expected table cell, as column and row edges: 0, 1, 0, 1 is the first column of the first row.
  // The chain spans rows 0 to 2 beside both sigmas, and the power row starts at 3, leaving row 2
  // empty.
  struct Cell {
    GtkWidget *widget;
    guint left, right, top, bottom;
  };
  const Cell cells[] = {
      {find_label(top, "X Sigma:"), 0, 1, 0, 1},
      {group->xspin, 1, 2, 0, 1},
      {find_label(top, "Y Sigma:"), 0, 1, 1, 2},
      {group->yspin, 1, 2, 1, 2},
      {group->chain, 2, 3, 0, 2},
      {find_label(top, "Power:"), 0, 1, 3, 4},
      {group->power_spin, 1, 2, 3, 4},
  };
  for (const Cell &cell : cells) {
    // A label that was not found would be null, and the parent lookup below needs a widget, so the
    // test stops here.
    ASSERT_NE(cell.widget, nullptr);
    guint left, right, top_attach, bottom;
    // Attach positions are child properties kept by the direct parent, so the query goes to each
    // widget's own parent. The property list has to end with a null pointer.
    gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(cell.widget)), cell.widget, "left-attach",
                            &left, "right-attach", &right, "top-attach", &top_attach, "bottom-attach",
                            &bottom, nullptr);
    EXPECT_EQ(left, cell.left);
    EXPECT_EQ(right, cell.right);
    EXPECT_EQ(top_attach, cell.top);
    EXPECT_EQ(bottom, cell.bottom);
  }
}

}  // namespace
