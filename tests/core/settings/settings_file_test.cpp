// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/settings_file_access.h"

namespace {

// read_settings_text is handed the text itself; this name is what its error messages begin with.
constexpr const char *NAME = "look.pellisand";

// All but the method keeps its default, so the tests can count on sigmas of 64 for the high-pass
// and 2 for the colour blur.
OperationSettings with_method(int32_t method) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  return s;
}

// What a run of these settings reads, member by member.
void expect_same_run(const OperationSettings &a, const OperationSettings &b) {
  EXPECT_EQ(a.method, b.method);
  // Members the method does not read are skipped because the file leaves them out as well. After a
  // colour file without blur is read, the sigmas and tile still hold the values of the settings
  // underneath, and comparing them would fail a correct reading.
  if (a.method == METHOD_COLOR) {
    EXPECT_EQ(a.color_blur, b.color_blur);
    if (a.color_blur) {
      EXPECT_EQ(a.color_xsigma, b.color_xsigma);
      EXPECT_EQ(a.color_ysigma, b.color_ysigma);
      EXPECT_EQ(a.tile, b.tile);
    }
  } else {
    EXPECT_EQ(a.hp_xsigma, b.hp_xsigma);
    EXPECT_EQ(a.hp_ysigma, b.hp_ysigma);
    EXPECT_EQ(a.correction, b.correction);
    EXPECT_EQ(a.tile, b.tile);
    if (a.method == METHOD_POLYNOME) {
      EXPECT_EQ(a.degree_x, b.degree_x);
      EXPECT_EQ(a.degree_y, b.degree_y);
      EXPECT_EQ(a.nsamples, b.nsamples);
    }
  }
  EXPECT_EQ(a.strength, b.strength);
}

}  // namespace

// The file a user first meets, written out by hand.
TEST(SettingsFile, TheDefaultsAreWrittenAsTheBatchOptionsNameThem) {
  EXPECT_EQ(settings_file_text(default_operation_settings()),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = polynome\n"
            "xsigma = 64\n"
            "ysigma = 64\n"
            "degree-x = 3\n"
            "degree-y = 3\n"
            "samples = 10000\n"
            "correction = subtract\n"
            "strength = 100\n"
            "tile = off\n");
}

// Only what the run reads: the colour adjustment's sigmas are its own, and
// without its blur neither they nor the wrap-around count.
TEST(SettingsFile, TheColourAdjustmentWritesItsOwnSigmasOnlyWithItsBlur) {
  OperationSettings s = with_method(METHOD_COLOR);
  s.color_xsigma = 0.1f;
  s.color_ysigma = 3.5f;
  s.strength = 37.5;
  // The sigmas set above differ from the defaults and must still stay out of the text while the
  // blur is off.
  EXPECT_EQ(settings_file_text(s),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = color\n"
            "blur = off\n"
            "strength = 37.5\n");
  s.color_blur = true;
  s.tile = true;
  // The same sigmas now appear. 0.1f must be written as 0.1, not with the further digits of the
  // nearest float, 0.100000001.
  EXPECT_EQ(settings_file_text(s),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = color\n"
            "blur = on\n"
            "xsigma = 0.1\n"
            "ysigma = 3.5\n"
            "strength = 37.5\n"
            "tile = on\n");
}

TEST(SettingsFile, WrittenFilesReadBackToTheSameRun) {
  OperationSettings gauss = with_method(METHOD_GAUSS);
  // Sigmas and strength are compared exactly after the round trip, so the text needs enough digits
  // to give back the very same float or double. 128.25 is exact in binary, while 0.1 is not.
  gauss.hp_xsigma = 0.30000001f;
  gauss.hp_ysigma = 128.25f;
  gauss.correction = CORRECTION_DIVIDE;
  gauss.tile = true;
  gauss.strength = 0.1;
  OperationSettings polynome = with_method(METHOD_POLYNOME);
  // Both ends of the degree range, 0 and 4, and the largest sample count are used, so the reader
  // must accept its own limits.
  polynome.degree_x = 0;
  polynome.degree_y = 4;
  polynome.nsamples = 100000;
  OperationSettings color = with_method(METHOD_COLOR);
  color.color_blur = true;
  color.color_xsigma = 1e-3f;
  color.color_ysigma = 16;
  // The fourth entry is the colour adjustment without its blur, whose file holds neither sigmas
  // nor tile.
  for (const OperationSettings &written : {gauss, polynome, color, with_method(METHOD_COLOR)}) {
    const std::string text = settings_file_text(written);
    SCOPED_TRACE(text);
    const SettingsFileReading reading = read_settings_text(NAME, text);
    // A refused text has no entries, so going on would only compare the settings underneath with
    // the written ones.
    ASSERT_EQ(reading.error, "");
    // Read over settings that differ everywhere, so that nothing passes by staying.
    OperationSettings other = with_method(written.method == METHOD_GAUSS ? METHOD_COLOR : METHOD_GAUSS);
    other.color_blur = !written.color_blur;
    other.hp_xsigma = other.hp_ysigma = other.color_xsigma = other.color_ysigma = 9;
    other.degree_x = other.degree_y = 1;
    other.nsamples = 555;
    // The correction is 0 (subtract) or 1 (divide), so this picks the other one.
    other.correction = 1 - written.correction;
    other.strength = 50;
    other.tile = !written.tile;
    expect_same_run(settings_with_file(other, reading), written);
  }
}

// xsigma and ysigma are the sigmas of the file's method, or of the method
// in force when the file names none; everything else stays as it was.
TEST(SettingsFile, ItsSigmasGoToTheBlurOfItsMethod) {
  OperationSettings current = with_method(METHOD_GAUSS);
  // The file's method decides, not the gauss in force: 3 goes to the colour blur's x sigma. Its y
  // sigma, which the file does not give, stays at 2, and the high-pass keeps its 64.
  const OperationSettings color = settings_with_file(current, read_settings_text(NAME, "method = color\nxsigma = 3\n"));
  EXPECT_EQ(color.method, METHOD_COLOR);
  EXPECT_EQ(color.color_xsigma, 3.0f);
  EXPECT_EQ(color.color_ysigma, 2.0f);
  EXPECT_EQ(color.hp_xsigma, 64.0f);

  // The blur switch is on while the method is gauss. It must not draw the file's ysigma to the
  // colour blur, and it must still be on after the reading.
  current.color_blur = true;
  // No method is named, so the 5 goes to the high-pass of the gauss in force. samples is taken
  // too, although gauss does not use it: a key is stored whether or not the method reads it.
  const OperationSettings gauss = settings_with_file(current, read_settings_text(NAME, "ysigma = 5\nsamples = 200\n"));
  EXPECT_EQ(gauss.method, METHOD_GAUSS);
  EXPECT_EQ(gauss.hp_ysigma, 5.0f);
  EXPECT_EQ(gauss.color_ysigma, 2.0f);
  EXPECT_EQ(gauss.nsamples, 200u);
  EXPECT_TRUE(gauss.color_blur);
}

// Written by hand in any editor: comments, blanks, a byte order mark,
// Windows line ends, any spacing around '=', UTF-8 in comments.
TEST(SettingsFile, HandWrittenFilesAreRead) {
  // The last line has no line end and must still be read. The reals may lack a leading zero (.5)
  // or carry an exponent (1e1 is 10).
  const SettingsFileReading reading = read_settings_text(
      NAME,
      "\xEF\xBB\xBF# café ☕ for the shoot\r\n"
      "\r\n"
      "   method=gauss   # soft\r\n"
      "\txsigma =.5\r\n"
      "correction   =   divide\n"
      "strength = 1e1");
  ASSERT_EQ(reading.error, "");
  const OperationSettings s = settings_with_file(default_operation_settings(), reading);
  EXPECT_EQ(s.method, METHOD_GAUSS);
  EXPECT_EQ(s.hp_xsigma, 0.5f);
  EXPECT_EQ(s.hp_ysigma, 64.0f);
  EXPECT_EQ(s.correction, CORRECTION_DIVIDE);
  EXPECT_EQ(s.strength, 10.0);
  ASSERT_EQ(reading.entries.size(), 4u);
  // Line numbers count comments and blank lines: xsigma is the second entry but stands on the
  // fourth line, after a comment, a blank line and the method.
  EXPECT_EQ(reading.entries[1].line, 4);
}

// text is a std::string because some cases hold NUL bytes, where a plain C string would end.
// message is the whole expected error, not a part of it.
struct BadFile {
  const char *what;
  std::string text;
  const char *message;
};
// GoogleTest calls this to print a parameter in its output and finds it through the namespace of
// BadFile, so the two must stay in the same one. Without it the struct would be shown as raw
// bytes.
void PrintTo(const BadFile &c, std::ostream *os) { *os << c.what; }

class SettingsFileBadTest : public ::testing::TestWithParam<BadFile> {};

// Each names the file, the line and the key, and nothing of the file is
// taken, not even its good lines.
TEST_P(SettingsFileBadTest, IsRefusedByFileLineAndKey) {
  const SettingsFileReading reading = read_settings_text(NAME, GetParam().text);
  EXPECT_EQ(reading.error, GetParam().message);
  EXPECT_TRUE(reading.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileBadTest,
    ::testing::Values(
        BadFile{"unknown key", "method = gauss\nradius = 3\n",
                "look.pellisand, line 2: unknown key 'radius' (the keys are method, blur, xsigma, ysigma, degree-x, "
                "degree-y, samples, correction, strength, tile)"},
        BadFile{"the table's spelling", "degree_x = 3\n",
                "look.pellisand, line 1: unknown key 'degree_x' (the keys are method, blur, xsigma, ysigma, "
                "degree-x, degree-y, samples, correction, strength, tile)"},
        BadFile{"zero sigma", "xsigma = 0\n",
                "look.pellisand, line 1: xsigma needs a number above 0, at most 1000.333, not '0'"},
        BadFile{"sigma too large", "\n\nysigma = 1000.34\n",
                "look.pellisand, line 3: ysigma needs a number above 0, at most 1000.333, not '1000.34'"},
        BadFile{"decimal comma", "xsigma = 2,5\n",
                "look.pellisand, line 1: xsigma needs a number above 0, at most 1000.333, not '2,5'"},
        BadFile{"not a number", "xsigma = nan\n",
                "look.pellisand, line 1: xsigma needs a number above 0, at most 1000.333, not 'nan'"},
        BadFile{"too few samples", "samples = 99\n",
                "look.pellisand, line 1: samples needs a whole number from 100 to 100000, not '99'"},
        BadFile{"a count as a real", "samples = 1e4\n",
                "look.pellisand, line 1: samples needs a whole number from 100 to 100000, not '1e4'"},
        BadFile{"degree too high", "degree-y = 5\n",
                "look.pellisand, line 1: degree-y needs a whole number from 0 to 4, not '5'"},
        BadFile{"strength above 100", "strength = 100.5\n",
                "look.pellisand, line 1: strength needs a number 0 to 100, not '100.5'"},
        BadFile{"unknown method", "method = sharpen\n",
                "look.pellisand, line 1: method needs color, gauss or polynome, not 'sharpen'"},
        BadFile{"method by number", "method = 1\n",
                "look.pellisand, line 1: method needs color, gauss or polynome, not '1'"},
        BadFile{"switch as yes", "tile = yes\n", "look.pellisand, line 1: tile needs off or on, not 'yes'"},
        BadFile{"unknown choice", "correction = multiply\n",
                "look.pellisand, line 1: correction needs subtract or divide, not 'multiply'"},
        BadFile{"blur with a high-pass", "method = gauss\nblur = on\n",
                "look.pellisand, line 2: blur = on does not go with method = gauss (line 1)"},
        BadFile{"divide with the colour adjustment", "correction = divide\nmethod = color\n",
                "look.pellisand, line 1: correction = divide does not go with method = color (line 2)"},
        BadFile{"twice", "xsigma = 3\n# again\nxsigma = 4\n",
                "look.pellisand, line 3: xsigma was given on line 1 already"},
        BadFile{"no equals sign", "method = gauss\nxsigma 3\n",
                "look.pellisand, line 2: 'xsigma 3' is not a line of key = value"},
        BadFile{"no key", "= 3\n", "look.pellisand, line 1: '= 3' is not a line of key = value"},
        BadFile{"no value", "xsigma =   # later\n", "look.pellisand, line 1: xsigma has no value"},
        BadFile{"NUL byte", std::string("method = gauss\nxsig\0ma = 3\n", 27),
                "look.pellisand, line 2: not a text file: it holds a NUL byte"},
        // A picture: named as not text, not by the "unknown key" its first line would give.
        BadFile{"PNG signature", std::string("radius = 3\n\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 26),
                "look.pellisand, line 2: not a text file: it is not UTF-8"},
        BadFile{"Latin-1", "# caf\xE9\n", "look.pellisand, line 1: not a text file: it is not UTF-8"},
        BadFile{"overlong form", "# \xC0\xAF\n", "look.pellisand, line 1: not a text file: it is not UTF-8"},
        BadFile{"surrogate", "# \xED\xA0\x80\n", "look.pellisand, line 1: not a text file: it is not UTF-8"},
        BadFile{"beyond U+10FFFF", "# \xF4\x90\x80\x80\n", "look.pellisand, line 1: not a text file: it is not UTF-8"},
        BadFile{"cut sequence at the end", "tile = on\n# \xE2\x82",
                "look.pellisand, line 2: not a text file: it is not UTF-8"},
        BadFile{"too large", std::string(64 * 1024 + 1, '#'),
                "look.pellisand: not a settings file: larger than 64 KiB"}),
    [](const auto &info) {
      // GoogleTest takes no spaces or punctuation in the name of a case, so only letters and
      // digits are kept: "beyond U+10FFFF" becomes beyondU10FFFF. Names must also be unique, so
      // two descriptions may not differ in punctuation alone.
      std::string name;
      for (const char *c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Each test gets a new folder of its own, so tests run side by side do not meet each other's
// files.
class SettingsFileAccessTest : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/settings-file-test-XXXXXX";
    // A fatal failure here keeps the test body from running; with folder still empty, its paths
    // would start at the root directory.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  // The folder is removed with all that is in it, whatever a failed test left behind.
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
};

TEST_F(SettingsFileAccessTest, SavedFilesLoadBackAndReplaceAnEarlierOneWhole) {
  const std::string path = folder + "/look.pellisand";
  // An empty string means success. This first file is there to be replaced by the second save.
  ASSERT_EQ(save_settings_file(path, with_method(METHOD_COLOR)), "");
  OperationSettings gauss = with_method(METHOD_GAUSS);
  gauss.hp_xsigma = 12.5f;
  ASSERT_EQ(save_settings_file(path, gauss), "");
  std::ifstream in(path);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Comparing all bytes shows that nothing of the colour file is left before or after the new
  // text.
  EXPECT_EQ(bytes.str(), settings_file_text(gauss));
  const SettingsFileReading loaded = load_settings_file(path);
  ASSERT_EQ(loaded.error, "");
  expect_same_run(settings_with_file(default_operation_settings(), loaded), gauss);
  // access returns 0 when the path exists, so this requires that no .part file remains beside the
  // saved one.
  EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
}

TEST_F(SettingsFileAccessTest, FilesThatCannotBeReadOrWrittenAreNamed) {
  const std::string missing = folder + "/none.pellisand";
  EXPECT_EQ(load_settings_file(missing).error, missing + ": cannot be read: No such file or directory");
  // On Linux a folder can be opened for reading and fails only when it is read, so the error must
  // be noticed past the open as well.
  EXPECT_EQ(load_settings_file(folder).error, folder + ": cannot be read: Is a directory");
  // no-folder is never created, and saving must report that instead of making it. The message
  // names the path the caller gave, not the .part one.
  const std::string nowhere = folder + "/no-folder/look.pellisand";
  EXPECT_EQ(save_settings_file(nowhere, default_operation_settings()),
            "cannot write " + nowhere + ": No such file or directory");
}
