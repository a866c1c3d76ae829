// SPDX-License-Identifier: GPL-3.0-or-later
// --settings and --save-settings on the command line: a file's settings
// under the options given beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "batch/cli/option_parsing.h"
#include "core/settings/settings_file.h"

namespace {

// Checks how the settings in a file combine with the options beside it, and what --save-settings
// needs when it stands alone. The fixture gives each test a temporary folder, file writes a
// settings file into it, and parse runs the option parser on a command line completed with an
// output folder and an input. Nothing is processed: the tests read the parsed settings or the
// exact error text.
class SettingsOptionsTest : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    char pattern[] = "/tmp/settings-options-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  // The name is the same on each call, so a second call replaces the first file: parse one before
  // writing the next. The temporary stream closes at the end of its statement, so the text is on
  // disk when the path is returned.
  std::string file(const std::string &text) {
    const std::string path = folder + "/look.pellisand";
    std::ofstream(path) << text;
    return path;
  }
  // The additions go at the end, which leaves the order of the options under test as the caller
  // gave it.
  ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.end(), {"-o", "out", "in.png"});
    return parse_batch_options(args);
  }
};

// One row of the precedence table. A sigma reaches the fields of both the high-pass and the colour
// adjustment, so xsigma = 8 gives 8 in hp_xsigma and in color_xsigma. An axis set nowhere takes
// the method's default: hp_ysigma is 64 in the gauss rows and 2 in the colour rows.
struct Precedence {
  const char *what;
  const char *file;
  std::vector<std::string> options;  // "FILE" stands for --settings FILE
  int32_t method;
  float hp_xsigma, hp_ysigma, color_xsigma;
  uint32_t nsamples;
  bool color_blur;
  int32_t correction;
};

// When an option changes the method, the file's other settings survive where the new method has
// them: samples = 200 and correction = divide carry over from gauss to polynome, but blur = on is
// lost under --gauss and divide under --color. --sigma sets both axes, so it replaces xsigma = 8
// and ysigma = 9 with 3 and 3.
TEST_F(SettingsOptionsTest, TheCommandLineWinsOverTheFileWhereverItStands) {
  const Precedence cases[] = {
      {"the file alone", "method = gauss\nxsigma = 8\nysigma = 9\nsamples = 200\n", {"FILE"},
       METHOD_GAUSS, 8, 9, 8, 200, false, CORRECTION_SUBTRACT},
      {"an option after the file", "method = gauss\nxsigma = 8\nysigma = 9\n", {"FILE", "--xsigma", "3"},
       METHOD_GAUSS, 3, 9, 3, 10000, false, CORRECTION_SUBTRACT},
      {"an option before the file", "method = gauss\nxsigma = 8\nysigma = 9\n", {"--sigma", "3", "FILE"},
       METHOD_GAUSS, 3, 3, 3, 10000, false, CORRECTION_SUBTRACT},
      {"another method", "method = gauss\nsamples = 200\ncorrection = divide\n", {"FILE", "--polynome"},
       METHOD_POLYNOME, 64, 64, 2, 200, false, CORRECTION_DIVIDE},
      // What the file set for its own method only is dropped, not refused.
      {"a high-pass over a colour file", "method = color\nblur = on\nxsigma = 3\n", {"--gauss", "FILE"},
       METHOD_GAUSS, 3, 64, 3, 10000, false, CORRECTION_SUBTRACT},
      {"the colour adjustment over a divide", "method = gauss\ncorrection = divide\nxsigma = 5\n",
       {"FILE", "--color", "t.png"}, METHOD_COLOR, 5, 2, 5, 10000, false, CORRECTION_SUBTRACT},
      {"a colour file with its template", "method = color\nblur = on\nxsigma = 3\n", {"FILE", "--color", "t.png"},
       METHOD_COLOR, 3, 2, 3, 10000, true, CORRECTION_SUBTRACT},
      {"options only", "# nothing yet\n", {"FILE", "--gauss", "--xsigma", "7"},
       METHOD_GAUSS, 7, 64, 7, 10000, false, CORRECTION_SUBTRACT},
  };
  for (const Precedence &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file(c.file);
    std::vector<std::string> args;
    // The file's path is known only at run time, so the table holds a placeholder, which is
    // expanded where it stands to keep the order being tested.
    for (const std::string &option : c.options) {
      if (option == "FILE") args.insert(args.end(), {"--settings", path});
      else args.push_back(option);
    }
    const ParsedOptions p = parse(args);
    ASSERT_TRUE(p.ok) << p.error;
    const OperationSettings &s = p.options.settings;
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.hp_xsigma, c.hp_xsigma);
    EXPECT_EQ(s.hp_ysigma, c.hp_ysigma);
    EXPECT_EQ(s.color_xsigma, c.color_xsigma);
    EXPECT_EQ(s.nsamples, c.nsamples);
    EXPECT_EQ(s.color_blur, c.color_blur);
    EXPECT_EQ(s.correction, c.correction);
  }
}

TEST_F(SettingsOptionsTest, ABadFileOrAColourFileWithoutTemplateRunsNothing) {
  const std::string bad = file("method = gauss\nxsigma = 0\n");
  // The --xsigma option would replace the bad value, yet the file is still refused: its values are
  // checked even where an option overrides them.
  ParsedOptions p = parse({"--settings", bad, "--xsigma", "3"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, bad + ", line 2: xsigma needs a number above 0, at most 1000.333, not '0'");

  const std::string color = file("# from GIMP\nmethod = color\n");
  p = parse({"--settings", color});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, color + ", line 2: method = color needs a template image: give it with --color TEMPLATE");

  p = parse({"--settings", folder + "/none"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, folder + "/none: cannot be read: No such file or directory");
}

// Saving alone needs neither files nor an output folder; a run beside it
// still needs both.
TEST_F(SettingsOptionsTest, SavingSettingsAloneNeedsNoFiles) {
  const std::string colour = file("method = color\nblur = on\n");
  // Calls the parser directly, as parse would add an output folder and an input. The colour method
  // passes without a template here because no file is to be processed.
  ParsedOptions p = parse_batch_options({"--settings", colour, "--sigma", "3", "--save-settings", "new.pellisand"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.save_settings_path, "new.pellisand");
  // Only keys that belong to the colour method are written, with defaults such as strength spelled
  // out. The 3 from --sigma appears for both axes.
  EXPECT_EQ(settings_file_text(p.options.settings),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = color\nblur = on\nxsigma = 3\nysigma = 3\nstrength = 100\ntile = off\n");
  // An input file turns this into a run, so the output folder is required again.
  p = parse_batch_options({"--save-settings", "new.pellisand", "in.png"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, "no output folder given (-o FOLDER)");
  // With folder and input present, the template is the one thing still lacking.
  p = parse_batch_options({"--save-settings", "new.pellisand", "--settings", colour, "-o", "out", "in.png"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, colour + ", line 1: method = color needs a template image: give it with --color TEMPLATE");
}

}  // namespace
