// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/setting_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/typed_value_check.h"
#include "widget_test_support.h"

namespace {

// Puts the setting rows of both pages into one window over a single extended record, and checks
// that a strength typed on one page reaches the record, the slider beside it and the other page's
// spin. Both calls that create rows share one rows pointer, so every widget is found by setting
// and page. A refusal label made for the same window receives the message for a value that is not
// taken.
class SettingRowsTest : public ::testing::Test {
 protected:
  ExtendedRecord extended = default_extended_record();
  GtkWidget *window = nullptr;
  SettingRowsData *rows = nullptr;
  GtkWidget *refusals = nullptr;

  void SetUp() override {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget *box = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_box_pack_start(GTK_BOX(box), create_setting_rows(&extended, SETTINGS_ON_COLOR_PAGE, &rows), FALSE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), create_setting_rows(&extended, SETTINGS_ON_HIGHPASS_PAGE, &rows), FALSE, TRUE, 0);
    refusals = refusal_label_new(window);
    gtk_box_pack_start(GTK_BOX(box), refusals, FALSE, TRUE, 0);
  }
  void TearDown() override { gtk_widget_destroy(window); }

  // The spin packed after a slider, in its line.
  static GtkWidget *spin_beside(GtkWidget *scale) {
    // The caller owns the returned list but not the widgets in it, so only the list is freed.
    // Without a spin in the line the result stays null, which the test asserts against first.
    GList *line = gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(scale)));
    GtkWidget *spin = nullptr;
    for (GList *child = line; child; child = child->next)
      if (GTK_IS_SPIN_BUTTON(child->data)) spin = GTK_WIDGET(child->data);
    g_list_free(line);
    return spin;
  }
};

struct StrengthCase {
  const char *typed;
  double stored;
  const char *told;  // "" takes the value
};

// A slider alone gave 48 when aiming for 50: the spin beside it takes the
// value typed, on both pages at once, and refuses what lies beyond 0 to 100.
TEST_F(SettingRowsTest, StrengthIsTypedIntoTheSpinBesideItsSlider) {
  GtkWidget *colour = rows->widgets[EXTENDED_STRENGTH][SETTINGS_ON_COLOR_PAGE];
  GtkWidget *highpass = rows->widgets[EXTENDED_STRENGTH][SETTINGS_ON_HIGHPASS_PAGE];
  ASSERT_NE(spin_beside(colour), nullptr);
  ASSERT_NE(spin_beside(highpass), nullptr);
  const std::vector<StrengthCase> cases = {
      {"50", 50, ""},
      {"-5", 50, "Strength (%): -5 is beyond its range, 0 to 100. It stays at 50."},
      {"150", 50, "Strength (%): 150 is beyond its range, 0 to 100. It stays at 50."},
      {"0", 0, ""},
      {"100", 100, ""},
  };
  for (const StrengthCase &c : cases) {
    // Typed on the high-pass page and read back on the colour page as well. The cases build on
    // each other: "-5" and "150" must both leave the 50 typed first in the record, the slider and
    // the other spin.
    type_into(spin_beside(highpass), c.typed);
    EXPECT_EQ(extended.value[EXTENDED_STRENGTH], c.stored) << c.typed;
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(highpass)), c.stored) << c.typed;
    EXPECT_EQ(spin_value(spin_beside(colour)), c.stored) << c.typed;
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(refusals)), c.told) << c.typed;
  }
  EXPECT_EQ(gtk_spin_button_get_digits(GTK_SPIN_BUTTON(spin_beside(colour))), 0u);
}

}  // namespace
