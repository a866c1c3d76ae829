// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/docs/manual_page.h"

#include <cctype>
#include <sstream>

namespace {

// Plain text as roff: backslashes escaped, a dash that starts an option
// (or follows one) is a minus sign, and no line starts a request.
std::string roff_text(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool after_space = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || text[i - 1] == '[';
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (after_space || text[i - 1] == '-')) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// An option's name, every dash a minus sign, so that it reads and
// searches as typed.
std::string roff_option(const std::string &name) {
  std::string out;
  for (const char c : name) out += c == '-' ? "\\-" : c == '\\' ? "\\e" : std::string(1, c);
  return out;
}

bool is_placeholder(const std::string &word) {
  for (const char c : word)
    if (!std::isupper(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return !word.empty();
}

// Option names bold, their arguments (and the synopsis's placeholders)
// italic, as man pages set them.
std::string styled_words(const std::string &text) {
  std::istringstream words(text);
  std::string out;
  for (std::string word; words >> word;) {
    if (!out.empty()) out += ' ';
    std::string trail;
    while (!word.empty() && (word.back() == ',' || word.back() == ']')) trail.insert(0, 1, word.back()), word.pop_back();
    std::string lead;
    while (!word.empty() && word.front() == '[') lead += word.front(), word.erase(0, 1);
    if (!word.empty() && word[0] == '-') {
      out += lead + "\\fB" + roff_option(word) + "\\fR" + trail;
    } else if (is_placeholder(word)) {
      out += lead + "\\fI" + roff_text(word) + "\\fR" + trail;
    } else {
      out += roff_text(lead + word + trail);
    }
  }
  return out;
}

// The command's name bold, then its arguments.
std::string styled_synopsis(const std::string &synopsis) {
  const size_t space = synopsis.find(' ');
  const std::string command = synopsis.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : synopsis.substr(space + 1);
  return "\\fB" + roff_option(command) + "\\fR " + styled_words(rest);
}

void paragraphs(std::ostringstream &page, const std::vector<std::string> &texts) {
  for (size_t i = 0; i < texts.size(); ++i) page << (i ? ".PP\n" : "") << roff_text(texts[i]) << "\n";
}

}  // namespace

std::string manual_page(const HelpOutline &help, const std::string &version) {
  std::ostringstream page;
  page << ".TH PELLISAND\\-BATCH 1 \"\" \"pellisand\\-batch " << roff_text(version) << "\" \"User Commands\"\n"
       << ".SH NAME\n"
       << "pellisand\\-batch \\- remove uneven light from photos, or match their colours to a template\n"
       << ".SH SYNOPSIS\n"
       << styled_synopsis(help.synopsis) << "\n"
       << ".SH DESCRIPTION\n";
  paragraphs(page, help.description);
  page << ".SH OPTIONS\n";
  for (const HelpSection &section : help.sections) {
    page << ".SS \"" << roff_text(section.title) << "\"\n";
    for (const HelpOption &option : section.options)
      page << ".TP\n" << styled_words(option.term) << "\n" << roff_text(option.description) << "\n";
  }
  if (!help.notes.empty()) {
    page << ".SH NOTES\n";
    paragraphs(page, help.notes);
  }
  if (!help.exit_status.empty()) page << ".SH \"EXIT STATUS\"\n" << roff_text(help.exit_status) << "\n";
  page << ".SH \"SEE ALSO\"\n"
       << ".BR gimp (1)\n";
  return page.str();
}
