// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/dialog_help.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GTK hands back a newly allocated string, or null when no tooltip is set; it is copied before
// g_free, and null turns into "".
std::string tooltip_of(GtkWidget *widget) {
  gchar *text = gtk_widget_get_tooltip_text(widget);
  const std::string result = text ? text : "";
  g_free(text);
  return result;
}

TEST(DialogHelp, EveryTabTellsWhereTheResultAppliesAndHowToKeepTransparency) {
  GtkWidget *notebook = gtk_notebook_new();
  // A new widget starts with a floating reference. Sinking it makes the test the owner, so the
  // unref at the end frees the notebook.
  g_object_ref_sink(notebook);
  GtkWidget *tabs[] = {gtk_label_new("Adjust color"), gtk_label_new("Highpass")};
  for (GtkWidget *tab : tabs) gtk_notebook_append_page(GTK_NOTEBOOK(notebook), gtk_vbox_new(FALSE, 0), tab);
  set_dialog_help(GTK_NOTEBOOK(notebook));
  for (GtkWidget *tab : tabs) {
    const std::string help = tooltip_of(tab);
    EXPECT_EQ(help, DIALOG_HELP);
    EXPECT_NE(help.find("within the selection"), std::string::npos);
    EXPECT_NE(help.find("\"Lock alpha channel\""), std::string::npos);
  }
  g_object_unref(notebook);
}

}  // namespace
