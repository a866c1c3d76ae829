// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/color_blur_frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hosts/gimp2/dialog/sigma_group.h"
#include "widget_test_support.h"

namespace {

// The "Blur" frame as the colour page builds it, without the host-bound template list.
class ColorBlurFrameTest : public ::testing::Test {
 protected:
  FilterSettings settings = default_filter_settings();
  ColorPageData page{};
  GtkWidget *window = nullptr;
  GtkWidget *box = nullptr;

  // The page points at the fixture's own settings, so edits in the widgets land there. A test that
  // wants other starting values must assign them before this call.
  void build() {
    page.settings = &settings;
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    box = gtk_vbox_new(FALSE, 4);
    gtk_container_add(GTK_CONTAINER(window), box);
    add_color_blur_frame(box, &page);
  }
  void TearDown() override {
    // Skipped when build() never ran or the test has already destroyed the window.
    if (window) gtk_widget_destroy(window);
  }
  bool checked() const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(page.blur_check)); }
  bool sigmas_sensitive() const { return gtk_widget_get_sensitive(page.sigma_group); }
};

TEST_F(ColorBlurFrameTest, OpensFromColorBlurAndWritesNothing) {
  // The 5 shows that any value but 0 checks the box, and that opening does not rewrite it to 1.
  for (int32_t blur : {0, 1, 5}) {
    settings = default_filter_settings();
    settings.color_blur = blur;
    // Taken after color_blur is assigned, so a later difference can only come from building the
    // frame.
    const FilterSettings before = settings;
    build();
    EXPECT_EQ(checked(), blur != 0) << blur;
    EXPECT_EQ(sigmas_sensitive(), blur != 0) << blur;
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0) << blur;
    gtk_widget_destroy(window);
    // Cleared so that TearDown does not destroy the last window a second time.
    window = nullptr;
  }
}

TEST_F(ColorBlurFrameTest, CheckingSwitchesTheBlurAndTheSigmasButKeepsTheirValues) {
  build();
  SigmaGroupData *group = wdata_of<SigmaGroupData>(page.sigma_group);
  // Only X is set, yet Y is expected to read 3.5 below: the two follow each other.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(group->xspin), 3.5);
  ASSERT_EQ(settings.color_xsigma, 3.5f);

  gtk_button_clicked(GTK_BUTTON(page.blur_check));
  EXPECT_EQ(settings.color_blur, 1);
  EXPECT_TRUE(sigmas_sensitive());
  gtk_button_clicked(GTK_BUTTON(page.blur_check));
  EXPECT_EQ(settings.color_blur, 0);
  EXPECT_FALSE(sigmas_sensitive());
  EXPECT_EQ(settings.color_xsigma, 3.5f);
  EXPECT_EQ(settings.color_ysigma, 3.5f);
  // The high-pass sigma keeps its 64, so the colour group writes only its own pair.
  EXPECT_EQ(settings.hp_xsigma, 64.0f);
}

TEST_F(ColorBlurFrameTest, FrameHoldsTheCheckAboveTheColourSigmas) {
  build();
  // Showing everything first matters: "Power:" has to stay hidden even after gtk_widget_show_all.
  gtk_widget_show_all(window);
  GtkWidget *frame = find_frame(box, "Blur");
  ASSERT_NE(frame, nullptr);
  // The text must belong to the check button's own child, not to a separate label beside it.
  EXPECT_EQ(find_label(frame, "Blur images before adjustment"), gtk_bin_get_child(GTK_BIN(page.blur_check)));
  EXPECT_FALSE(gtk_widget_get_visible(find_label(frame, "Power:")));
  SigmaGroupData *group = wdata_of<SigmaGroupData>(page.sigma_group);
  GtkAdjustment *adjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(group->xspin));
  EXPECT_DOUBLE_EQ(gtk_adjustment_get_upper(adjustment), 16.0);
  EXPECT_EQ(gtk_spin_button_get_digits(GTK_SPIN_BUTTON(group->xspin)), 1u);
}

}  // namespace
