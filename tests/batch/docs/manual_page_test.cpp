// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/docs/manual_page.h"

#include <gtest/gtest.h>

namespace {

// Checks the roff text that manual_page makes from a small help outline: the title line, the
// section headings, the fonts of options and arguments, and the escaping of free text. The tests
// build their outline with outline_with, then look for exact pieces of roff in the page with
// contains.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The synopsis, the section name and the exit status are fixed, so what a test expects of them
// holds whatever it passes in.
HelpOutline outline_with(const std::string &description, const std::string &term, const std::string &option_text) {
  HelpOutline h;
  h.synopsis = "pellisand-batch [options] -o FOLDER FILE...";
  h.description = {description};
  HelpOption option;
  option.term = term;
  option.description = option_text;
  h.sections = {{"Files", {option}}};
  h.exit_status = "0 every file written";
  return h;
}

}  // namespace

TEST(ManualPage, NamesTheVersionAndHasTheUsualSections) {
  const std::string page = manual_page(outline_with("Does it.", "--gauss", "high-pass"), "1.2");
  // Searching backwards from position 0 can match at the very start alone, so this holds just when
  // the page opens with the title request.
  EXPECT_EQ(page.rfind(".TH PELLISAND\\-BATCH 1 ", 0), 0u);
  EXPECT_TRUE(contains(page, "\"pellisand\\-batch 1.2\""));
  for (const char *section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n",
                              ".SS \"Files\"\n", ".SH \"EXIT STATUS\"\n"})
    EXPECT_TRUE(contains(page, section)) << section;
}

TEST(ManualPage, SetsOptionsBoldAndArgumentsItalicWithMinusSigns) {
  const std::string page =
      manual_page(outline_with("x", "-o, --template-mask FILE", "with --color: a high-pass"), "1");
  EXPECT_TRUE(contains(page, ".TP\n\\fB\\-o\\fR, \\fB\\-\\-template\\-mask\\fR \\fIFILE\\fR\n")) << page;
  // In prose an option's dashes are minus signs, a word's hyphen stays.
  EXPECT_TRUE(contains(page, "with \\-\\-color: a high-pass\n")) << page;
  EXPECT_TRUE(contains(page, ".SH SYNOPSIS\n\\fBpellisand\\-batch\\fR [options] \\fB\\-o\\fR \\fIFOLDER\\fR \\fIFILE...\\fR\n"))
      << page;
}

TEST(ManualPage, TextCannotBecomeARequestOrAnEscape) {
  const std::string page = manual_page(outline_with(".so /etc/passwd", "--x", "'br a \\fB back\\slash"), "1");
  // A dot or an apostrophe at the start of a line makes roff read a request. The zero-width \& in
  // front turns the line into plain text.
  EXPECT_TRUE(contains(page, "\n\\&.so /etc/passwd\n")) << page;
  // \e prints a backslash, so a \fB in the help text shows up as typed instead of switching the
  // font to bold.
  EXPECT_TRUE(contains(page, "\n\\&'br a \\efB back\\eslash\n")) << page;
  EXPECT_FALSE(contains(page, "\n.so")) << page;
}
