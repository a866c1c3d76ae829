// SPDX-License-Identifier: GPL-3.0-or-later
// The widget trees the dialog tests' GTK module writes, and what the tests
// read from them: one widget a line, children below their parent at one
// depth more, each tree between TREE_START and TREE_END.
#pragma once

#include <string>
#include <vector>

constexpr const char *TREE_START = "== tree";
constexpr const char *TREE_END = "== end";

struct WidgetLine {
  int depth = 0;
  std::string type;  // the GType's name
  bool control = false;  // a button, entry, combo box or range: what a user works
  bool sensitive = false;
  bool visible = false;  // it and every ancestor
  int x = 0, y = 0, width = 0, height = 0;  // in the window
  std::string text;     // a label's or button's text
  std::string tooltip;  // empty for none
};

std::string format_widget_line(const WidgetLine &line);

struct WidgetTree {
  std::string title;
  std::vector<WidgetLine> widgets;  // depth-first, parents first
};

// Every tree in the file, in the order written.
std::vector<WidgetTree> read_widget_trees(const std::string &path);

// The visible controls below the tree's notebook (its pages) that neither
// they nor a widget between them and the notebook explain with a tooltip,
// as "type 'text'" lines; empty when every one is explained.
std::vector<std::string> unexplained_controls(const WidgetTree &tree);

// The first visible widget of `type` showing `text`, or the first with
// `tooltip` when text is empty; null for none.
const WidgetLine *find_widget(const WidgetTree &tree, const std::string &type, const std::string &text,
                              const std::string &tooltip = "");
