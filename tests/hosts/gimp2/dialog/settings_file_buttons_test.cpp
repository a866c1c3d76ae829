// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/settings_file_buttons.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/settings_file.h"
#include "hosts/gimp2/dialog/color_blur_frame.h"
#include "hosts/gimp2/dialog/free_wdata.h"
#include "hosts/gimp2/dialog/highpass_page.h"
#include "hosts/gimp2/dialog/sigma_group.h"
#include "widget_test_support.h"

namespace {

// The dialog's notebook with the real pages and rows; the colour page has
// its "Blur" frame but not the template list, which needs the host.
class SettingsFileButtonsTest : public ::testing::Test {
 protected:
  FilterSettings settings = default_filter_settings();
  ExtendedRecord extended = default_extended_record();
  DialogContext context{};
  ColorPageData *color = nullptr;
  HighpassPageData *highpass = nullptr;
  GtkWidget *window = nullptr;
  GtkWidget *notebook = nullptr;
  std::string folder;

  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array, and folder
    // is taken from it only afterwards.
    char pattern[] = "/tmp/settings-file-buttons-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  // Builds both pages by hand in the dialog's order, colour at index 0 and high-pass at index 1.
  // Each page gets its own rows, but both calls receive the same context.setting_rows, so a
  // setting's widgets on either page can be looked up together. open_settings_notebook runs last,
  // when the context is complete.
  void open(int32_t method) {
    settings.method = method;
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    notebook = gtk_notebook_new();
    gtk_container_add(GTK_CONTAINER(window), notebook);
    context.settings = &settings;
    context.dialog = window;
    context.color_page = gtk_vbox_new(FALSE, 4);
    // Zeroed, so the fields that this fixture does not fill hold null or zero.
    color = g_new0(ColorPageData, 1);
    color->settings = &settings;
    attach_wdata(context.color_page, color);
    add_color_blur_frame(context.color_page, color);
    gtk_box_pack_end(GTK_BOX(context.color_page),
                     create_setting_rows(&extended, SETTINGS_ON_COLOR_PAGE, &context.setting_rows), FALSE, TRUE, 0);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.color_page, gtk_label_new("Adjust color"));
    context.highpass_page = create_highpass_page(&settings);
    gtk_box_pack_end(GTK_BOX(context.highpass_page),
                     create_setting_rows(&extended, SETTINGS_ON_HIGHPASS_PAGE, &context.setting_rows), FALSE, TRUE, 0);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.highpass_page, gtk_label_new("Highpass"));
    highpass = wdata_of<HighpassPageData>(context.highpass_page);
    open_settings_notebook(GTK_NOTEBOOK(notebook), &context);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a failed assertion in SetUp, when open() has not made a
    // window.
    if (window) gtk_widget_destroy(window);
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // path is returned. The name is the same each time: a second call replaces the first file.
  std::string file(const std::string &text) {
    const std::string path = folder + "/look.pellisand";
    std::ofstream(path) << text;
    return path;
  }
  // Returns the loader's message, which names the file by the path that file() gave it.
  std::string load(const std::string &text) {
    return load_settings_into_dialog(file(text), GTK_NOTEBOOK(notebook), &context);
  }
  int page() const { return gtk_notebook_get_current_page(GTK_NOTEBOOK(notebook)); }
  static bool active(GtkWidget *toggle) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(toggle)); }
  static double sigma(GtkWidget *group, bool y) {
    SigmaGroupData *g = wdata_of<SigmaGroupData>(group);
    return spin_value(y ? g->yspin : g->xspin);
  }
  // Valid only after open(), since context.setting_rows is null until the rows are created.
  GtkWidget *row_widget(int setting, SettingPage on) const { return context.setting_rows->widgets[setting][on]; }
};

// The controls take the file's values, and their own handlers write the
// record: the notebook and radio buttons the method, each page's rows the
// other page's too.
TEST_F(SettingsFileButtonsTest, LoadSetsTheControlsWhichWriteTheRecord) {
  // Opened on the colour page, so the file's method has to switch the notebook to page 1 as well
  // as set the radio button.
  open(METHOD_COLOR);
  // The sigmas differ on purpose: in a chained group a change of x carries y along, so 12.5 and 3
  // show whether the load leaves each its own value.
  ASSERT_EQ(load("method = gauss\nxsigma = 12.5\nysigma = 3\ncorrection = divide\nstrength = 40\ntile = on\n"), "");
  EXPECT_EQ(page(), 1);
  EXPECT_TRUE(active(highpass->gauss_radio));
  EXPECT_EQ(sigma(highpass->sigma_group, false), 12.5);
  EXPECT_EQ(sigma(highpass->sigma_group, true), 3);
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(row_widget(EXTENDED_CORRECTION, SETTINGS_ON_HIGHPASS_PAGE))), 1);
  // The file names strength once, and the sliders of both pages must show it.
  EXPECT_EQ(gtk_range_get_value(GTK_RANGE(row_widget(EXTENDED_STRENGTH, SETTINGS_ON_COLOR_PAGE))), 40);
  EXPECT_EQ(gtk_range_get_value(GTK_RANGE(row_widget(EXTENDED_STRENGTH, SETTINGS_ON_HIGHPASS_PAGE))), 40);
  EXPECT_TRUE(active(row_widget(EXTENDED_TILE, SETTINGS_ON_COLOR_PAGE)));

  EXPECT_EQ(settings.method, METHOD_GAUSS);
  EXPECT_EQ(settings.hp_xsigma, 12.5f);
  EXPECT_EQ(settings.hp_ysigma, 3.0f);
  EXPECT_EQ(settings.color_xsigma, 2.0f);  // the colour blur's own pair stays
  EXPECT_EQ(extended.value[EXTENDED_CORRECTION], CORRECTION_DIVIDE);
  EXPECT_EQ(extended.value[EXTENDED_STRENGTH], 40);
  EXPECT_EQ(extended.value[EXTENDED_TILE], 1);
}

TEST_F(SettingsFileButtonsTest, AColourFileBringsItsPageForwardWithItsBlur) {
  open(METHOD_POLYNOME);
  // The same keys xsigma and ysigma go to the colour blur's pair when the method is color and to
  // the high-pass pair when it is gauss. Here the colour pair becomes 4 while hp_xsigma keeps its
  // default of 64.
  ASSERT_EQ(load("method = color\nblur = on\nxsigma = 4\nysigma = 4\n"), "");
  EXPECT_EQ(page(), 0);
  EXPECT_TRUE(active(color->blur_check));
  // The sigmas can be edited only while the blur is on, so loading "blur = on" must also make
  // their group sensitive.
  EXPECT_TRUE(gtk_widget_get_sensitive(color->sigma_group));
  EXPECT_EQ(sigma(color->sigma_group, false), 4);
  EXPECT_EQ(sigma(color->sigma_group, true), 4);
  EXPECT_EQ(settings.method, METHOD_COLOR);
  EXPECT_EQ(settings.color_blur, 1);
  EXPECT_EQ(settings.color_xsigma, 4.0f);
  EXPECT_EQ(settings.color_ysigma, 4.0f);
  EXPECT_EQ(settings.hp_xsigma, 64.0f);
  EXPECT_TRUE(active(highpass->polynome_radio));  // the high-pass page keeps its method
}

// A file the batch tool takes may still ask for more than the controls
// show (a sigma below 1); like a bad file, it changes nothing.
TEST_F(SettingsFileButtonsTest, AFileTheControlsCannotShowChangesNothing) {
  open(METHOD_POLYNOME);
  // Both records are copied once for all the cases. That works because no case may change
  // anything, so each one starts from the same state.
  const FilterSettings before = settings;
  const ExtendedRecord extended_before = extended;
  const std::string path = folder + "/look.pellisand";
  // In the first two cases the refused line comes third, after lines that are valid by themselves.
  // Strength 20 must therefore not be stored before xsigma is refused: the whole file is checked
  // before a control is touched. The sigma range follows the method, 1 to 1000 for gauss but 0.1
  // to 16 for color, so 16.5 is refused only in the second.
  const struct {
    const char *text;
    std::string message;
  } cases[] = {
      {"method = gauss\nstrength = 20\nxsigma = 0.5\n",
       path + ", line 3: xsigma is beyond what the dialog offers, 1 to 1000"},
      {"method = color\nblur = on\nysigma = 16.5\n",
       path + ", line 3: ysigma is beyond what the dialog offers, 0.1 to 16"},
      {"method = gauss\nradius = 2\n",
       path + ", line 2: unknown key 'radius' (the keys are method, blur, xsigma, ysigma, degree-x, degree-y, "
              "samples, correction, strength, tile)"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(load(c.text), c.message);
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0) << c.text;
    EXPECT_EQ(std::memcmp(&extended, &extended_before, sizeof extended), 0) << c.text;
    EXPECT_EQ(page(), 1);
    // The first file asks for gauss, so a radio button already switched before the refusal would
    // show here even if the record had been restored.
    EXPECT_TRUE(active(highpass->polynome_radio));
  }
}

TEST_F(SettingsFileButtonsTest, SaveWritesWhatTheControlsShow) {
  open(METHOD_GAUSS);
  // The page opens on Gauss, so the "method = polynome" in the saved text can only come from this
  // click.
  gtk_button_clicked(GTK_BUTTON(highpass->polynome_radio));
  type_into(highpass->samples_spin, "2000");
  // Only x is typed; the chain sets y, which is why the file has 20 for both sigmas.
  type_into(wdata_of<SigmaGroupData>(highpass->sigma_group)->xspin, "20");
  gtk_range_set_value(GTK_RANGE(row_widget(EXTENDED_STRENGTH, SETTINGS_ON_HIGHPASS_PAGE)), 75);
  const std::string path = folder + "/saved.pellisand";
  ASSERT_EQ(save_dialog_settings(path, context), "");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The blur key belongs to the colour method and is left out here, and the sigmas are the
  // high-pass pair. The degrees, correction and tile were not touched, so their lines show the
  // defaults.
  EXPECT_EQ(text.str(),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = polynome\n"
            "xsigma = 20\n"
            "ysigma = 20\n"
            "degree-x = 3\n"
            "degree-y = 3\n"
            "samples = 2000\n"
            "correction = subtract\n"
            "strength = 75\n"
            "tile = off\n");
  // The folder "none" was never created, so the file cannot be opened. The message carries the
  // path and the system's reason instead of failing silently.
  EXPECT_EQ(save_dialog_settings(folder + "/none/saved.pellisand", context),
            "cannot write " + folder + "/none/saved.pellisand: No such file or directory");
}

}  // namespace
