// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/page_switching.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/gimp2/dialog/highpass_page.h"
#include "hosts/gimp2/dialog/sigma_group.h"
#include "widget_test_support.h"

namespace {

// The dialog's notebook with the real "Highpass" page; page 0 stands in for
// the colour page (whose template list needs the host) with its sigma group.
class PageSwitchingTest : public ::testing::Test {
 protected:
  FilterSettings settings = default_filter_settings();
  // Value-initialised, so the members that open() does not fill are zero or null.
  DialogContext context{};
  GtkWidget *window = nullptr;
  GtkWidget *notebook = nullptr;
  HighpassPageData *highpass = nullptr;

  // The order matters: the method is stored before the pages are created, and
  // open_settings_notebook comes last, when both pages are in the notebook and the context points
  // to them. The colour page is appended first and so has index 0, the high-pass page index 1; the
  // tests count on these numbers.
  void open(int32_t method) {
    settings.method = method;
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    notebook = gtk_notebook_new();
    gtk_container_add(GTK_CONTAINER(window), notebook);
    context.settings = &settings;
    context.dialog = window;
    context.color_page = create_sigma_group(&settings.color_xsigma, &settings.color_ysigma,
                                            record_setting(SETTING_COLOR_XSIGMA), record_setting(SETTING_COLOR_YSIGMA));
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.color_page, gtk_label_new("Adjust color"));
    context.highpass_page = create_highpass_page(&settings);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.highpass_page, gtk_label_new("Highpass"));
    highpass = wdata_of<HighpassPageData>(context.highpass_page);
    open_settings_notebook(GTK_NOTEBOOK(notebook), &context);
  }
  void TearDown() override {
    if (window) gtk_widget_destroy(window);
  }
  // GtkNotebook refuses to switch to a page whose child is hidden, so this relies on open() having
  // shown the pages.
  void show_page(int index) { gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), index); }
  void pick(GtkWidget *radio) { gtk_button_clicked(GTK_BUTTON(radio)); }
};

struct OpenCase {
  int32_t method;
  int page;
};
// Puts the method into failure messages in place of the struct's raw bytes.
void PrintTo(const OpenCase &c, std::ostream *os) { *os << "method " << c.method; }

class PageSwitchingOpenTest : public PageSwitchingTest, public ::testing::WithParamInterface<OpenCase> {};

// Choosing the first page must not count as the user switching pages. The case of 7 shows this
// best: reading the radio buttons would replace it with Gauss or Polynome.
TEST_P(PageSwitchingOpenTest, OpensOnThePageOfTheMethodWithoutChangingIt) {
  open(GetParam().method);
  EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(notebook)), GetParam().page);
  EXPECT_EQ(settings.method, GetParam().method);
}

INSTANTIATE_TEST_SUITE_P(Methods, PageSwitchingOpenTest,
                         ::testing::Values(OpenCase{METHOD_COLOR, 0}, OpenCase{METHOD_GAUSS, 1},
                                           OpenCase{METHOD_POLYNOME, 1}, OpenCase{7, 1}),
                         [](const auto &info) { return "Method" + std::to_string(info.param.method); });

TEST_F(PageSwitchingTest, BringingHighpassForwardFromColourSelectsGauss) {
  open(METHOD_COLOR);
  // The Gauss button is the active one when the page was built for METHOD_COLOR, and the switch
  // takes the method from it.
  show_page(1);
  EXPECT_EQ(settings.method, METHOD_GAUSS);
}

TEST_F(PageSwitchingTest, ColourPageWinsOverAnActivePolynomeButton) {
  open(METHOD_GAUSS);
  pick(highpass->polynome_radio);
  EXPECT_EQ(settings.method, METHOD_POLYNOME);
  // The Polynome button stays active behind the colour page, which is how METHOD_POLYNOME comes
  // back when page 1 is shown again.
  show_page(0);
  EXPECT_EQ(settings.method, METHOD_COLOR);
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(highpass->polynome_radio)));
  show_page(1);
  EXPECT_EQ(settings.method, METHOD_POLYNOME);
}

TEST_F(PageSwitchingTest, ShowingTheNotebookLeavesBothPowerRowsHidden) {
  open(METHOD_POLYNOME);
  SigmaGroupData *groups[] = {wdata_of<SigmaGroupData>(context.color_page),
                              wdata_of<SigmaGroupData>(highpass->sigma_group)};
  // The visible x spins prove that open() did show the widgets, so the power spins are not hidden
  // merely because nothing was shown.
  for (SigmaGroupData *group : groups) {
    EXPECT_FALSE(gtk_widget_get_visible(group->power_spin));
    EXPECT_TRUE(gtk_widget_get_visible(group->xspin));
  }
  EXPECT_FALSE(gtk_widget_get_visible(find_label(context.color_page, "Power:")));
  EXPECT_FALSE(gtk_widget_get_visible(find_label(context.highpass_page, "Power:")));
  EXPECT_TRUE(gtk_widget_get_visible(context.highpass_page));
}

TEST_F(PageSwitchingTest, ReadHighpassMethodFollowsTheActiveButton) {
  open(METHOD_COLOR);
  // Called directly while the colour page is in front: the result depends on the active button and
  // not on the current page.
  read_highpass_method(context.highpass_page, &settings);
  EXPECT_EQ(settings.method, METHOD_GAUSS);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(highpass->polynome_radio), TRUE);
  // Put back so that the second call has to write the method itself, whatever the button's own
  // handler stored on the line above.
  settings.method = METHOD_COLOR;
  read_highpass_method(context.highpass_page, &settings);
  EXPECT_EQ(settings.method, METHOD_POLYNOME);
}

TEST_F(PageSwitchingTest, UnknownPageIndexChangesNothing) {
  open(METHOD_GAUSS);
  // The notebook has pages 0 and 1 only, so the handler is called by hand to give it an index that
  // no switch here would produce.
  page_switched(GTK_NOTEBOOK(notebook), nullptr, 2, &context);
  EXPECT_EQ(settings.method, METHOD_GAUSS);
}

}  // namespace
