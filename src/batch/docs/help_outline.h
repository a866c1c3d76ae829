// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand-batch's --help text read back as a structure, so that the
// manual page and the bash completion are made from the one text the
// option parser's file writes, and cannot drift from it.
#pragma once

#include <string>
#include <vector>

struct HelpOption {
  std::vector<std::string> names;  // "-o", "--output"
  std::string argument;            // "FOLDER"; empty for a switch
  std::string term;                // the whole left column, "-o, --output FOLDER"
  std::string description;         // its lines joined by spaces
};

struct HelpSection {
  std::string title;  // "Files", without the closing colon
  std::vector<HelpOption> options;
};

struct HelpOutline {
  std::string synopsis;                      // the usage line after "Usage: "
  std::vector<std::string> description;      // paragraphs before the options
  std::vector<HelpSection> sections;
  std::vector<std::string> notes;            // paragraphs after the options
  std::string exit_status;                   // the paragraph that starts "Exit status:", without it
};

HelpOutline read_help_outline(const std::string &help);
