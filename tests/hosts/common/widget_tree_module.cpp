// SPDX-License-Identifier: GPL-3.0-or-later
// A GTK module the dialog tests load into the plug-in (GTK_MODULES) to see
// what a user sees: each time a "Pellisand" window maps, and after each
// toggle, it appends the window's widget tree to $PELLISAND_WIDGET_TREE,
// one widget a line. It builds against GTK 2 (GIMP 2.10) and GTK 3 (GIMP 3).
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "widget_tree.h"

namespace {

GtkWidget *watched = nullptr;
guint pending = 0;

std::string one_line(const gchar *text) {
  std::string line = text ? text : "";
  for (char &c : line)
    if (c == '\t' || c == '\n') c = ' ';
  return line;
}

// The text a label or a labelled button shows.
std::string shown_text(GtkWidget *widget) {
  if (GTK_IS_LABEL(widget)) return one_line(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_BUTTON(widget)) return one_line(gtk_button_get_label(GTK_BUTTON(widget)));
  return "";
}

bool is_control(GtkWidget *widget) {
  return GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) || GTK_IS_COMBO_BOX(widget) || GTK_IS_RANGE(widget);
}

void dump(GtkWidget *widget, GtkWidget *window, int depth, bool visible, FILE *out) {
  visible = visible && gtk_widget_get_visible(widget);
  gint x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y);
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  gchar *tooltip = gtk_widget_get_tooltip_text(widget);
  WidgetLine line;
  line.depth = depth;
  line.type = G_OBJECT_TYPE_NAME(widget);
  line.control = is_control(widget);
  line.sensitive = gtk_widget_is_sensitive(widget);
  line.visible = visible;
  line.x = x;
  line.y = y;
  line.width = area.width;
  line.height = area.height;
  line.text = shown_text(widget);
  line.tooltip = one_line(tooltip);
  g_free(tooltip);
  std::fprintf(out, "%s\n", format_widget_line(line).c_str());
  if (GTK_IS_CONTAINER(widget)) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *child = children; child; child = child->next)
      dump(GTK_WIDGET(child->data), window, depth + 1, visible, out);
    g_list_free(children);
  }
}

gboolean write_tree(gpointer) {
  pending = 0;
  const char *path = g_getenv("PELLISAND_WIDGET_TREE");
  if (!watched || !path) return G_SOURCE_REMOVE;
  FILE *out = std::fopen(path, "a");
  if (!out) return G_SOURCE_REMOVE;
  std::fprintf(out, "%s %s\n", TREE_START, one_line(gtk_window_get_title(GTK_WINDOW(watched))).c_str());
  dump(watched, watched, 0, true, out);
  std::fprintf(out, "%s\n", TREE_END);
  std::fclose(out);
  return G_SOURCE_REMOVE;
}

// Written a moment later, once the toolkit has laid the window out.
void write_soon() {
  if (!pending) pending = g_timeout_add(300, write_tree, nullptr);
}

bool is_pellisand_window(GtkWidget *widget) {
  if (!GTK_IS_WINDOW(widget)) return false;
  const gchar *title = gtk_window_get_title(GTK_WINDOW(widget));
  return title && g_str_has_prefix(title, "Pellisand");
}

gboolean mapped(GSignalInvocationHint *, guint, const GValue *values, gpointer) {
  GtkWidget *widget = GTK_WIDGET(g_value_get_object(&values[0]));
  if (is_pellisand_window(widget)) {
    watched = widget;
    g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer *>(&watched));
    write_soon();
  } else if (watched && gtk_widget_get_toplevel(widget) == watched) {
    // A widget the window shows later (a refusal's line) changes what the user sees.
    write_soon();
  }
  return TRUE;
}

gboolean toggled(GSignalInvocationHint *, guint, const GValue *, gpointer) {
  if (watched) write_soon();
  return TRUE;
}

// A signal is known once its class is: GTK makes none before its first widget.
guint signal_of(const char *name, GType type) {
  g_type_class_ref(type);
  return g_signal_lookup(name, type);
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint *, gchar ***) {
  g_signal_add_emission_hook(signal_of("map", GTK_TYPE_WIDGET), 0, mapped, nullptr, nullptr);
  g_signal_add_emission_hook(signal_of("toggled", GTK_TYPE_TOGGLE_BUTTON), 0, toggled, nullptr, nullptr);
  g_signal_add_emission_hook(signal_of("switch-page", GTK_TYPE_NOTEBOOK), 0, toggled, nullptr, nullptr);
}
