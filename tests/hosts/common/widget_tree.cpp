// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_tree.h"

#include <fstream>
#include <sstream>

// Turns widgets into tab-separated lines and back, and answers questions about the trees read.
// Writer and parser share one fixed order of eleven fields, so a change to one needs the other,
// and a tab or newline inside a text would break the line. The queries walk the flat depth-first
// list, where depth alone tells which widget lies below which.
std::string format_widget_line(const WidgetLine &l) {
  std::ostringstream s;
  s << l.depth << '\t' << l.type << '\t' << l.control << '\t' << l.sensitive << '\t' << l.visible << '\t' << l.x
    << '\t' << l.y << '\t' << l.width << '\t' << l.height << '\t' << l.text << '\t' << l.tooltip;
  return s.str();
}

namespace {

WidgetLine parse_line(const std::string &text) {
  std::vector<std::string> fields;
  std::string field;
  // getline yields no field after a final tab, so a widget without a tooltip gives ten fields; the
  // padding keeps fields[10] valid.
  std::istringstream in(text);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  while (fields.size() < 11) fields.emplace_back();
  WidgetLine l;
  // stoi throws on an empty field, so padding does not rescue a line cut off before its height.
  l.depth = std::stoi(fields[0]);
  l.type = fields[1];
  l.control = fields[2] == "1";
  l.sensitive = fields[3] == "1";
  l.visible = fields[4] == "1";
  l.x = std::stoi(fields[5]);
  l.y = std::stoi(fields[6]);
  l.width = std::stoi(fields[7]);
  l.height = std::stoi(fields[8]);
  l.text = fields[9];
  l.tooltip = fields[10];
  return l;
}

}  // namespace

std::vector<WidgetTree> read_widget_trees(const std::string &path) {
  std::vector<WidgetTree> trees;
  // A file that cannot be opened gives no lines, hence an empty list.
  std::ifstream in(path);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind(TREE_START, 0) == 0) {
      // The + 1 skips the space after the marker, which must be there even for an empty title:
      // substr throws when it starts past the end.
      trees.push_back({line.substr(std::string(TREE_START).size() + 1), {}});
      inside = true;
    } else if (line == TREE_END) {
      inside = false;
    } else if (inside && !line.empty()) {
      trees.back().widgets.push_back(parse_line(line));
    }
  }
  return trees;
}

std::vector<std::string> unexplained_controls(const WidgetTree &tree) {
  std::vector<std::string> unexplained;
  int notebook_depth = -1;
  // explained[d]: a widget at depth d on the current path, below the notebook, has a tooltip.
  std::vector<bool> explained;
  for (const WidgetLine &w : tree.widgets) {
    // A depth no greater than the notebook's means its subtree has ended; this same widget may
    // then open the next notebook.
    if (notebook_depth >= 0 && w.depth <= notebook_depth) notebook_depth = -1;
    if (notebook_depth < 0) {
      if (w.type == "GtkNotebook") {
        notebook_depth = w.depth;
        explained.assign(static_cast<size_t>(w.depth) + 1, false);
      }
      continue;
    }
    // Drops what deeper widgets of an earlier branch left behind. With the notebook at depth 2, a
    // tooltip on a box at 3 sets explained[3], which a button at 4 inherits.
    explained.resize(static_cast<size_t>(w.depth) + 1);
    const bool parent = w.depth - 1 > notebook_depth && explained[static_cast<size_t>(w.depth) - 1];
    explained[static_cast<size_t>(w.depth)] = parent || !w.tooltip.empty();
    if (w.control && w.visible && !explained[static_cast<size_t>(w.depth)])
      unexplained.push_back(w.type + " '" + w.text + "'");
  }
  return unexplained;
}

// The pointer aims into tree.widgets, so the tree must outlive it unchanged.
const WidgetLine *find_widget(const WidgetTree &tree, const std::string &type, const std::string &text,
                              const std::string &tooltip) {
  for (const WidgetLine &w : tree.widgets)
    if (w.visible && w.type == type && (text.empty() ? w.tooltip == tooltip : w.text == text)) return &w;
  return nullptr;
}
