// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/docs/help_outline.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/cli/option_parsing.h"

namespace {

// Looks through all sections for an option with this exact name, long or short, and returns the
// first one, or null if there is none. The pointer leads into `outline`, which therefore has to
// outlive it; do not pass a temporary.
const HelpOption *find_option(const HelpOutline &outline, const std::string &name) {
  for (const HelpSection &section : outline.sections)
    for (const HelpOption &option : section.options)
      if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
  return nullptr;
}

// Shared by the two tests below, which rely on its layout: names indented by two spaces, a
// description after a wide gap or on the next line, and continuation lines indented as far as the
// descriptions. "Exit status:" follows the note without a blank line, so the reader has to split
// them by the words alone.
const char *const LAID_OUT_HELP =
    "Usage: tool [options] FILE...\n"
    "\n"
    "Does a thing to each file,\n"
    "in two lines. Read this:\n"
    "\n"
    "Input:\n"
    "  -o, --output FOLDER     where results go\n"
    "  --a-very-long-option-name-without-room\n"
    "                          its description, on the next line\n"
    "  --mask FILE             weights of the mask\n"
    "                          (default: none)\n"
    "Other:\n"
    "  --quiet                 say nothing\n"
    "\n"
    "A note after the options.\n"
    "Exit status: 0 all went well,\n"
    "1 some failed.\n";

}  // namespace

TEST(HelpOutline, ReadsUsageParagraphsSectionsAndExitStatus) {
  const HelpOutline h = read_help_outline(LAID_OUT_HELP);
  EXPECT_EQ(h.synopsis, "tool [options] FILE...");
  // A paragraph line ending in a colon is no section unless options follow.
  ASSERT_EQ(h.description.size(), 1u);
  EXPECT_EQ(h.description[0], "Does a thing to each file, in two lines. Read this:");
  ASSERT_EQ(h.sections.size(), 2u);
  // Titles come without their colon, as the synopsis comes without "Usage:" and the exit status
  // without its label.
  EXPECT_EQ(h.sections[0].title, "Input");
  EXPECT_EQ(h.sections[1].title, "Other");
  ASSERT_EQ(h.notes.size(), 1u);
  EXPECT_EQ(h.notes[0], "A note after the options.");
  EXPECT_EQ(h.exit_status, "0 all went well, 1 some failed.");
}

TEST(HelpOutline, ReadsEachOptionsNamesArgumentAndWrappedDescription) {
  const HelpOutline h = read_help_outline(LAID_OUT_HELP);
  ASSERT_EQ(h.sections[0].options.size(), 3u);
  const HelpOption &output = h.sections[0].options[0];
  EXPECT_EQ(output.names, (std::vector<std::string>{"-o", "--output"}));
  EXPECT_EQ(output.argument, "FOLDER");
  // The term keeps names and argument together as laid out, while `names` and `argument` hold the
  // same text taken apart.
  EXPECT_EQ(output.term, "-o, --output FOLDER");
  EXPECT_EQ(output.description, "where results go");
  const HelpOption &long_one = h.sections[0].options[1];
  EXPECT_EQ(long_one.names, (std::vector<std::string>{"--a-very-long-option-name-without-room"}));
  // An option without an argument gives an empty string. The description on the following line
  // must not be taken for one.
  EXPECT_EQ(long_one.argument, "");
  EXPECT_EQ(long_one.description, "its description, on the next line");
  EXPECT_EQ(h.sections[0].options[2].description, "weights of the mask (default: none)");
  EXPECT_EQ(h.sections[1].options[0].names, (std::vector<std::string>{"--quiet"}));
}

// The outline of the tool's own help must hold every option the parser
// takes, or the manual page and the completion would lack it.
TEST(HelpOutline, HoldsEveryOptionOfTheBatchToolsHelp) {
  const HelpOutline h = read_help_outline(batch_help_text());
  EXPECT_EQ(h.synopsis.rfind("pellisand-batch ", 0), 0u) << h.synopsis;
  EXPECT_FALSE(h.description.empty());
  EXPECT_FALSE(h.exit_status.empty());
  // The names come from the parser's own table, so a numeric option added there is checked here
  // without a change to this test. The list further down is kept by hand.
  for (const OptionRange &range : numeric_option_ranges()) {
    const HelpOption *option = find_option(h, range.option);
    // Has to be an ASSERT: it ends the test before the null pointer is used in the next line.
    ASSERT_NE(option, nullptr) << range.option;
    EXPECT_FALSE(option->argument.empty()) << range.option;
  }
  for (const char *name : {"--gauss", "--polynome", "--color", "--mask", "--template-mask", "-o", "--output", "-r",
                           "--keep-paths", "--gimp", "-h", "--help", "--version", "--"}) {
    const HelpOption *option = find_option(h, name);
    ASSERT_NE(option, nullptr) << name;
    EXPECT_FALSE(option->description.empty()) << name;
  }
  // Every option the parser takes is in the help, so parsing each name
  // found there never says "unknown option".
  for (const HelpSection &section : h.sections)
    for (const HelpOption &option : section.options)
      for (const std::string &name : option.names) {
        // By convention this marks the end of the options and is none itself.
        if (name == "--") continue;
        // The "1" stands in as the value of options that take one, as in --mask 1. Other
        // complaints, such as a value out of range, are let through: the check looks for "unknown
        // option" alone.
        const ParsedOptions parsed = parse_batch_options({name, "1", "-o", "out", "in.png"});
        EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << name << ": " << parsed.error;
      }
}
