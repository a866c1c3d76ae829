// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_test_support.h"

namespace {

// Looks up widgets depth first in a widget tree and drives spin buttons for the dialog tests.
// find_label and find_frame hand find a captureless lambda, which travels with the text in this
// record through GTK's untyped callback argument.
struct Search {
  bool (*match)(GtkWidget *, const std::string &);
  std::string text;
  GtkWidget *found;
};

void search_in(GtkWidget *widget, gpointer data) {
  auto *search = static_cast<Search *>(data);
  // gtk_container_foreach can't be stopped early, so the remaining siblings return here and the
  // first match is kept.
  if (search->found) return;
  if (search->match(widget, search->text)) {
    search->found = widget;
    return;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_foreach(GTK_CONTAINER(widget), search_in, search);
}

GtkWidget *find(GtkWidget *root, bool (*match)(GtkWidget *, const std::string &), const std::string &text) {
  Search search{match, text, nullptr};
  search_in(root, &search);
  return search.found;
}

}  // namespace

GtkWidget *find_label(GtkWidget *root, const std::string &text) {
  return find(
      root,
      [](GtkWidget *w, const std::string &t) {
        return GTK_IS_LABEL(w) && t == gtk_label_get_text(GTK_LABEL(w));
      },
      text);
}

GtkWidget *find_frame(GtkWidget *root, const std::string &text) {
  return find(
      root,
      [](GtkWidget *w, const std::string &t) {
        // A frame without a label returns null, which must not be compared with a std::string.
        return GTK_IS_FRAME(w) && gtk_frame_get_label(GTK_FRAME(w)) && t == gtk_frame_get_label(GTK_FRAME(w));
      },
      text);
}

void type_into(GtkWidget *spin, const char *text) {
  gtk_entry_set_text(GTK_ENTRY(spin), text);
  // Setting the text leaves the value as it was; the update parses the entry and applies it.
  gtk_spin_button_update(GTK_SPIN_BUTTON(spin));
}

double spin_value(GtkWidget *spin) { return gtk_spin_button_get_value(GTK_SPIN_BUTTON(spin)); }
