// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/highpass_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hosts/common/typed_value_check.h"
#include "hosts/gimp2/dialog/sigma_group.h"
#include "widget_test_support.h"

namespace {

// Builds the page over a settings record inside a toplevel window and checks both directions: what
// the widgets show of the record, and what clicks and typed values write back. Each test sets the
// record fields it cares about before it calls build(), since the page takes its starting values
// as it is created; after that the widgets are reached through the page data hung on the top
// widget. The page writes through a pointer to the fixture's record, so TearDown destroys the
// window while the record still lives.
class HighpassPageTest : public ::testing::Test {
 protected:
  FilterSettings settings = default_filter_settings();
  GtkWidget *window = nullptr;
  GtkWidget *top = nullptr;
  HighpassPageData *page = nullptr;

  void build() {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    top = create_highpass_page(&settings);
    gtk_container_add(GTK_CONTAINER(window), top);
    page = wdata_of<HighpassPageData>(top);
  }
  void TearDown() override {
    // The pointer stays null until build() has run. Destroying the toplevel takes the page inside
    // it along.
    if (window) gtk_widget_destroy(window);
  }
  bool active(GtkWidget *radio) const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(radio)); }
  // gtk_widget_get_sensitive reads the widget's own flag and not its parents', so greying out a
  // surrounding box would not satisfy this check: each of the three spins has to be set itself.
  void expect_polynome_spins_sensitive(bool sensitive) const {
    for (GtkWidget *spin : {page->xdegree_spin, page->ydegree_spin, page->samples_spin})
      EXPECT_EQ(gtk_widget_get_sensitive(spin), sensitive);
  }
};

struct EntryCase {
  int32_t method;
  bool gauss_active;
  bool spins_sensitive;
};
// GoogleTest finds this overload by argument-dependent lookup and names the method in a failure
// instead of dumping the struct's bytes.
void PrintTo(const EntryCase &c, std::ostream *os) { *os << "method " << c.method; }

class HighpassPageEntryTest : public HighpassPageTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HighpassPageEntryTest, OpensByMethodAndWritesNothing) {
  const EntryCase c = GetParam();
  settings.method = c.method;
  // Copied after the method is set and before the page is built, so the memcmp below catches a
  // write made while the widgets receive their first values.
  const FilterSettings before = settings;
  build();
  EXPECT_EQ(active(page->gauss_radio), c.gauss_active);
  EXPECT_EQ(active(page->polynome_radio), !c.gauss_active);
  expect_polynome_spins_sensitive(c.spins_sensitive);
  EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
  // A count left above zero would keep the callbacks from storing what the user does later.
  EXPECT_EQ(page->updating, 0);
}

// METHOD_COLOR has no radio button here: the page shows Gauss as active with the polynome spins
// greyed out, yet the record must still say METHOD_COLOR.
INSTANTIATE_TEST_SUITE_P(Methods, HighpassPageEntryTest,
                         ::testing::Values(EntryCase{METHOD_COLOR, true, false},
                                           EntryCase{METHOD_GAUSS, true, false},
                                           EntryCase{METHOD_POLYNOME, false, true}),
                         [](const auto &info) { return "Method" + std::to_string(info.param.method); });

TEST_F(HighpassPageTest, ShowsTheStoredValues) {
  // The x and y values differ in both pairs, so swapped fields would show, and 250 lies between
  // two steps of 100.
  settings.degree_x = 1;
  settings.degree_y = 4;
  settings.nsamples = 250;
  settings.hp_xsigma = 12.0f;
  settings.hp_ysigma = 40.0f;
  build();
  EXPECT_EQ(spin_value(page->xdegree_spin), 1.0);
  EXPECT_EQ(spin_value(page->ydegree_spin), 4.0);
  EXPECT_EQ(spin_value(page->samples_spin), 250.0);
  SigmaGroupData *kernel = wdata_of<SigmaGroupData>(page->sigma_group);
  EXPECT_EQ(spin_value(kernel->xspin), 12.0);
  EXPECT_EQ(spin_value(kernel->yspin), 40.0);
}

TEST_F(HighpassPageTest, PickingARadioButtonSetsMethodAndSensitivity) {
  settings.method = METHOD_GAUSS;
  build();
  // The click emits its signals before it returns, so the record can be read on the next line.
  gtk_button_clicked(GTK_BUTTON(page->polynome_radio));
  EXPECT_EQ(settings.method, METHOD_POLYNOME);
  expect_polynome_spins_sensitive(true);

  // 4 differs from the default degree of 3. Going back to Gauss greys the spin out but must
  // neither reset it nor the field.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(page->xdegree_spin), 4.0);
  gtk_button_clicked(GTK_BUTTON(page->gauss_radio));
  EXPECT_EQ(settings.method, METHOD_GAUSS);
  expect_polynome_spins_sensitive(false);
  EXPECT_EQ(spin_value(page->xdegree_spin), 4.0);
  EXPECT_EQ(settings.degree_x, 4u);
}

TEST_F(HighpassPageTest, CallbacksDoNothingWhileUpdating) {
  settings.method = METHOD_GAUSS;
  build();
  // With the count above zero the widgets still change but their handlers must not act: the spin
  // is set to 1 while degree_x keeps its default of 3, and the polynome spins stay insensitive.
  page->updating = 1;
  gtk_button_clicked(GTK_BUTTON(page->polynome_radio));
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(page->xdegree_spin), 1.0);
  EXPECT_EQ(settings.method, METHOD_GAUSS);
  EXPECT_EQ(settings.degree_x, 3u);
  expect_polynome_spins_sensitive(false);
}

// The cases of a row run in order on one spin, so a refused case expects what the case before it
// left: after "2" is taken, "-1" must still show 2.
struct SpinCase {
  const char *typed;
  double shown;
  const char *told;  // the refusal the dialog's label tells; "" takes the value
};

// GTK would clamp a value typed beyond the range; the spin keeps the value
// it had and the dialog says why.
TEST_F(HighpassPageTest, SpinsStoreTypedValuesWithinTheirRangesAndRefuseTheRest) {
  settings.method = METHOD_POLYNOME;
  build();
  // The label is not packed into a container here, so the test takes over its floating reference
  // and has to release it at the end.
  GtkWidget *refusals = g_object_ref_sink(refusal_label_new(window));
  // Pairs a spin with the record field it writes, so that one loop can check the widget, the
  // record and the message together.
  struct Row {
    GtkWidget *spin;
    const uint32_t *field;
    std::vector<SpinCase> cases;
  };
  const Row rows[] = {
      {page->xdegree_spin, &settings.degree_x,
       {{"0", 0, ""},
        {"7", 0, "X degree: 7 is beyond its range, 0 to 4. It stays at 0."},
        {"2", 2, ""},
        {"-1", 2, "X degree: -1 is beyond its range, 0 to 4. It stays at 2."}}},
      {page->ydegree_spin, &settings.degree_y,
       {{"4", 4, ""}, {"9", 4, "Y degree: 9 is beyond its range, 0 to 4. It stays at 4."}, {"1", 1, ""}}},
      // Not snapped to the step of 100.
      {page->samples_spin, &settings.nsamples,
       {{"150", 150, ""},
        {"5", 150, "Samples: 5 is beyond its range, 100 to 100000. It stays at 150."},
        {"200000", 150, "Samples: 200000 is beyond its range, 100 to 100000. It stays at 150."},
        // A numeric spin lets no letter in: what is left may be nothing.
        {"", 150, "Samples: \"\" is not a number; it takes 100 to 100000. It stays at 150."},
        {"100000", 100000, ""}}},
  };
  for (const Row &row : rows)
    for (const SpinCase &c : row.cases) {
      type_into(row.spin, c.typed);
      EXPECT_EQ(spin_value(row.spin), c.shown) << c.typed;
      EXPECT_EQ(*row.field, static_cast<uint32_t>(c.shown)) << c.typed;
      EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(refusals)), c.told) << c.typed;
      // The label also has to disappear again: the "7" refused for the X degree shows it, and the
      // "2" taken next hides it.
      EXPECT_EQ(gtk_widget_get_visible(refusals), *c.told != '\0') << c.typed;
    }
  EXPECT_EQ(gtk_spin_button_get_digits(GTK_SPIN_BUTTON(page->samples_spin)), 0u);
  g_object_unref(refusals);
}

TEST_F(HighpassPageTest, KernelGroupIsChainedOverTheHighpassSigmas) {
  build();
  SigmaGroupData *kernel = wdata_of<SigmaGroupData>(page->sigma_group);
  // Only x is set. The chain carries y along to 32, while the colour blur's own pair keeps its
  // default of 2.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(kernel->xspin), 32.0);
  EXPECT_EQ(settings.hp_xsigma, 32.0f);
  EXPECT_EQ(settings.hp_ysigma, 32.0f);
  EXPECT_EQ(settings.color_xsigma, 2.0f);
  GtkAdjustment *adjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(kernel->xspin));
  EXPECT_EQ(gtk_adjustment_get_lower(adjustment), 1.0);
  EXPECT_EQ(gtk_adjustment_get_upper(adjustment), 1000.0);
}

TEST_F(HighpassPageTest, EverythingButThePowerRowIsShown) {
  build();
  // gtk_widget_show_all shows every descendant that is not marked no-show-all, so the hidden power
  // row means something only when it is checked after this call.
  gtk_widget_show_all(window);
  ASSERT_NE(find_frame(top, "Blur kernel"), nullptr);
  ASSERT_NE(find_frame(top, "Polynome settings"), nullptr);
  for (const char *text : {"X degree:", "Y degree:", "Samples:", "X Sigma:"})
    EXPECT_TRUE(gtk_widget_get_visible(find_label(top, text))) << text;
  EXPECT_FALSE(gtk_widget_get_visible(find_label(top, "Power:")));
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(page->gauss_radio)), "Gauss");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(page->polynome_radio)), "Polynome");
}

}  // namespace
