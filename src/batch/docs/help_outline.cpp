// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/docs/help_outline.h"

#include <sstream>

namespace {

// Reads the help text in one pass and sorts each line by its indent, the line after it and what
// has been collected so far. Options go to the latest section, while prose gathers in a single
// paragraph until end_paragraph files it: as description before the first section, as a note after
// it, or as the exit status.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string &s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

size_t indent_of(const std::string &line) {
  // A line of spaces only counts as indented by its whole length.
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? line.size() : first;
}

bool starts_with(const std::string &s, const std::string &prefix) { return s.rfind(prefix, 0) == 0; }

// An option's line: two spaces, the term, two or more spaces, the
// description (which may also start on the next lines).
bool is_option_line(const std::string &line) { return indent_of(line) == 2 && line.size() > 2 && line[2] == '-'; }

HelpOption read_option(const std::string &line) {
  HelpOption option;
  // The search starts past the two-space indent, which would otherwise be taken for the gap. "
  // -o, --output FOLDER  Where to write" gives the term "-o, --output FOLDER" and the description
  // "Where to write".
  const size_t gap = line.find("  ", 2);
  option.term = line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
  if (gap != std::string::npos) option.description = trimmed(line.substr(gap));
  // "-o, --output FOLDER": the names before the argument, which the last
  // name states for all of them.
  std::istringstream alternatives(option.term);
  for (std::string alternative; std::getline(alternatives, alternative, ',');) {
    std::istringstream words(trimmed(alternative));
    std::string name, argument;
    words >> name >> argument;
    option.names.push_back(name);
    option.argument = argument;
  }
  return option;
}

void append_words(std::string &text, const std::string &more) {
  // No space is added when either side is empty, so a description that starts on the next line has
  // no leading space.
  if (!text.empty() && !more.empty()) text += ' ';
  text += more;
}

}  // namespace

HelpOutline read_help_outline(const std::string &help) {
  HelpOutline outline;
  const std::vector<std::string> lines = lines_of(help);
  std::string paragraph;
  bool in_exit_status = false;
  auto end_paragraph = [&] {
    // Returning here keeps in_exit_status set, so a bare "Exit status:" line still claims the
    // paragraph after a blank line.
    if (paragraph.empty()) return;
    if (in_exit_status) {
      outline.exit_status = paragraph;
    } else {
      (outline.sections.empty() ? outline.description : outline.notes).push_back(paragraph);
    }
    paragraph.clear();
    in_exit_status = false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    // The order of the tests matters: the blank-line test comes before line.back(), which needs a
    // non-empty line.
    const std::string &line = lines[i];
    const bool next_is_option = i + 1 < lines.size() && is_option_line(lines[i + 1]);
    if (starts_with(line, "Usage: ")) {
      outline.synopsis = trimmed(line.substr(7));
    } else if (trimmed(line).empty()) {
      end_paragraph();
    } else if (is_option_line(line) && !outline.sections.empty()) {
      outline.sections.back().options.push_back(read_option(line));
    } else if (indent_of(line) > 2 && !outline.sections.empty() && !outline.sections.back().options.empty() &&
               paragraph.empty()) {
      // Reached only while no paragraph is open, so indented lines inside a note stay with the
      // note.
      append_words(outline.sections.back().options.back().description, trimmed(line));
    } else if (indent_of(line) == 0 && line.back() == ':' && next_is_option) {
      // Closed before the section is added, or the paragraph before the first section would become
      // a note.
      end_paragraph();
      outline.sections.push_back({line.substr(0, line.size() - 1), {}});
    } else {
      if (starts_with(line, "Exit status:")) {
        // The paragraph before must be filed before the flag is set, or it would be taken for the
        // exit status.
        end_paragraph();
        in_exit_status = true;
        append_words(paragraph, trimmed(line.substr(12)));
      } else {
        append_words(paragraph, trimmed(line));
      }
    }
  }
  // The text may end without a blank line to close its last paragraph.
  end_paragraph();
  return outline;
}
