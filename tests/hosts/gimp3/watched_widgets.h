// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' GTK module loaded into the plug-in's dialogs of one session,
// writing their widget trees to a file of the session: set up before the
// session runs, read after it. Only GIMPs started while it lives load it.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "gimp3_session.h"
#include "widget_tree.h"

class WatchedWidgets {
 public:
  explicit WatchedWidgets(const Gimp3Session &session) : path_(session.file("widget-trees.txt")) {
    setenv("GTK_MODULES", WIDGET_TREE_MODULE, 1);
    setenv("PELLISAND_WIDGET_TREE", path_.c_str(), 1);
  }
  ~WatchedWidgets() { unsetenv("GTK_MODULES"); }
  WatchedWidgets(const WatchedWidgets &) = delete;
  WatchedWidgets &operator=(const WatchedWidgets &) = delete;

  // The file the module writes, for the answering script to read.
  const std::string &path() const { return path_; }
  std::vector<WidgetTree> trees() const { return read_widget_trees(path_); }

 private:
  std::string path_;
};
