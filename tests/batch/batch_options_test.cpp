// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/cli/option_parsing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/settings/parameter_table.h"

namespace {

// Adds an output and an input after the options under test, so that a refusal comes from those
// options and not from a missing file argument.
ParsedOptions parse(std::vector<std::string> args) {
  args.insert(args.end(), {"-o", "out", "in.png"});
  return parse_batch_options(args);
}

// Kept by hand: an option that takes a value is covered by the two tests below once it is listed
// here.
const char *const OPTIONS_WITH_VALUES[] = {"--color",    "--xsigma",        "--ysigma", "--sigma",  "--degree-x",
                                           "--degree-y", "--samples",       "--mask",   "--template-mask",
                                           "-o",         "--output",        "--jobs",   "-j",       "--quality",
                                           "--memory",   "--png-compression", "--shard",  "--files-from", "--report",
                                           "--settings", "--save-settings"};

// %g keeps six significant digits and drops trailing zeros: 64.0 gives "64" and 100000 stays
// "100000", but 1000000 would give "1e+06".
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

TEST(BatchOptions, DefaultsAreTheParameterTables) {
  const ParsedOptions p = parse({});
  ASSERT_TRUE(p.ok) << p.error;
  const OperationSettings &s = p.options.settings;
  EXPECT_EQ(s.method, static_cast<int>(procedure_parameter(PARAM_METHOD).default_value));
  // The table holds doubles and the settings floats, so the expected sigma is narrowed the same
  // way before the exact comparison.
  EXPECT_EQ(s.hp_xsigma, static_cast<float>(procedure_parameter(PARAM_XSIGMA).default_value));
  EXPECT_EQ(s.hp_ysigma, static_cast<float>(procedure_parameter(PARAM_YSIGMA).default_value));
  EXPECT_EQ(s.degree_x, procedure_parameter(PARAM_DEGREE_X).default_value);
  EXPECT_EQ(s.nsamples, procedure_parameter(PARAM_NSAMPLES).default_value);
  const ParsedOptions color = parse({"--color", "t.png", "--blur"});
  ASSERT_TRUE(color.ok) << color.error;
  // One call's sigma pair feeds both blurs, the colour adjustment's default.
  EXPECT_EQ(color.options.settings.color_xsigma, static_cast<float>(record_setting(SETTING_COLOR_XSIGMA).default_value));
  EXPECT_EQ(color.options.settings.hp_xsigma, color.options.settings.color_xsigma);
}

TEST(BatchOptions, EveryOptionWithAValueSaysWhenItIsMissing) {
  for (const char *option : OPTIONS_WITH_VALUES) {
    // The option stands last so that no word follows it; the tail that `parse` adds would offer
    // "-o" as its value.
    const ParsedOptions p = parse_batch_options({"in.png", option});
    EXPECT_FALSE(p.ok) << option;
    EXPECT_EQ(p.error, std::string(option) + " needs a value");
  }
}

// An empty value (a script's unset variable) is refused up front, before
// any file is read, as a separate word and after "=".
TEST(BatchOptions, EveryOptionWithAValueRefusesAnEmptyOne) {
  for (const char *option : OPTIONS_WITH_VALUES) {
    std::vector<std::vector<std::string>> forms = {{option, ""}};
    // Only the long options are tried with "="; for "-o" and "-j" the second character is a
    // letter.
    if (option[1] == '-') forms.push_back({std::string(option) + "="});
    for (std::vector<std::string> args : forms) {
      args.insert(args.end(), {"-o", "out", "in.png"});
      const ParsedOptions p = parse_batch_options(args);
      EXPECT_FALSE(p.ok) << args[0];
      EXPECT_EQ(p.error, std::string(option) + " was given an empty value") << args[0];
    }
  }
}

TEST(BatchOptions, MemoryTakesASizeWithItsUnit) {
  const ParsedOptions p = parse({"--memory", "1.5Gi"});
  ASSERT_TRUE(p.ok) << p.error;
  // 1.5 * 1024 * 1024 * 1024 = 1610612736.
  EXPECT_EQ(p.options.memory_limit, 1610612736u);
  EXPECT_EQ(parse({}).options.memory_limit, 0u);  // the machine's available memory
  for (const char *refused : {"0", "-1G", "6X", "G", "1e30"}) {
    const ParsedOptions bad = parse({"--memory", refused});
    EXPECT_FALSE(bad.ok) << refused;
    EXPECT_NE(bad.error.find("--memory needs a size"), std::string::npos) << bad.error;
  }
  EXPECT_NE(batch_help_text().find("--memory LIMIT"), std::string::npos);
}

// Ties three things together for each numeric option: the range in the list, the words of the help
// and what the parser accepts. Changing one of them alone fails here.
TEST(BatchOptions, ChecksEachNumberAgainstTheRangeItsHelpStates) {
  const std::string help = batch_help_text();
  for (const OptionRange &r : numeric_option_ranges()) {
    const std::string stated = r.min_excluded ? "above " + number(r.min) + ", at most " + number(r.max)
                                              : number(r.min) + " to " + number(r.max);
    EXPECT_NE(help.find(stated), std::string::npos) << r.option << ": " << stated;
    // An option without "sigma" in its name is taken to be a whole number; a new fractional option
    // under another name would need this test changed.
    const bool whole = std::string(r.option).find("sigma") == std::string::npos;
    const double inside[] = {r.min_excluded ? r.min + 0.5 : r.min, r.max};
    // A range of 0 to 4 is tried at 0 and 4, then refused at -1 and 5. With an excluded minimum
    // the minimum itself must be refused, and 0.5 above it accepted. The step of 0.01 survives
    // `number` while the maximum has at most four digits before the point.
    const double outside[] = {r.min_excluded ? r.min : r.min - 1, whole ? r.max + 1 : r.max + 0.01};
    for (double v : inside) EXPECT_TRUE(parse({r.option, number(v)}).ok) << r.option << " " << v;
    for (double v : outside) EXPECT_FALSE(parse({r.option, number(v)}).ok) << r.option << " " << v;
  }
}

TEST(BatchOptions, CountRangesAreTheDialogsAndSigmasTheCalls) {
  const auto ranges = numeric_option_ranges();
  auto find = [&](const std::string &name) {
    for (const OptionRange &r : ranges)
      if (name == r.option) return r;
    // ADD_FAILURE records the failure and goes on, so the lambda still has to return a range; the
    // empty one serves for that.
    ADD_FAILURE() << name;
    return OptionRange{"", 0, 0, false};
  };
  EXPECT_EQ(find("--degree-x").max, procedure_parameter(PARAM_DEGREE_X).dialog_range.max);
  EXPECT_EQ(find("--degree-y").min, procedure_parameter(PARAM_DEGREE_Y).dialog_range.min);
  // The dialog's limit of 100000 holds here, although the table lets a script's call pass any
  // int32.
  EXPECT_EQ(find("--samples").max, procedure_parameter(PARAM_NSAMPLES).dialog_range.max);
  EXPECT_EQ(find("--sigma").max, procedure_parameter(PARAM_XSIGMA).call_range.max);
}

TEST(BatchOptions, RefusesMalformedAndWrappingValues) {
  // 99999999999 does not fit 32 bits and would wrap to 1215752191. The later rows hold a value
  // given to a flag, an unknown option, and options refused for what they are combined with:
  // "--blur" and "--template-mask" without "--color", and "--divide" with it.
  const std::vector<std::vector<std::string>> refused = {
      {"--sigma", "abc"},        {"--sigma", "0"},        {"--sigma", "inf"},
      {"--samples", "99999999999"}, {"--samples", "1e4"}, {"--degree-x", "9"},
      {"--degree-y", "-1"},      {"--jobs", "0"},         {"--quality", "101"},
      {"--gauss=1"},             {"--frobnicate"},        {"--blur"},
      {"--template-mask", "m.png"}, {"--color", "t.png", "--divide"}, {"--png-compression", "10"}, {"--png-compression", "-1"}, {"--png-compression", "fst"}};
  // A row may hold a single word, so the second is read only when there is one.
  for (const auto &args : refused) EXPECT_FALSE(parse(args).ok) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

TEST(BatchOptions, PngCompressionIsFastUnlessALevelIsGiven) {
  EXPECT_FALSE(parse({}).options.png_compression);
  // The word "fast" must leave the setting as unset as giving no option does, whereas 0 is a level
  // of its own.
  EXPECT_FALSE(parse({"--png-compression", "fast"}).options.png_compression);
  EXPECT_EQ(parse({"--png-compression", "0"}).options.png_compression, 0);
  EXPECT_EQ(parse({"--png-compression=9"}).options.png_compression, 9);
}

TEST(BatchOptions, TakesSigmasInEveryDecimalForm) {
  for (const char *text : {".5", "1e1", "2.", "128"}) {
    const ParsedOptions p = parse({"--gauss", "--sigma", text});
    ASSERT_TRUE(p.ok) << text << ": " << p.error;
    EXPECT_EQ(p.options.settings.hp_xsigma, std::stof(text));
    EXPECT_EQ(p.options.settings.hp_ysigma, std::stof(text));
  }
  // The separate options set one axis each, where "--sigma" above sets both; the two ways of
  // writing a value are mixed on purpose in one call.
  const ParsedOptions p = parse({"--xsigma=3", "--ysigma", "5"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.settings.hp_xsigma, 3.0f);
  EXPECT_EQ(p.options.settings.hp_ysigma, 5.0f);
}

TEST(BatchOptions, DoubleDashEndsTheOptions) {
  const ParsedOptions p = parse_batch_options({"-o", "out", "--", "--gauss", "-o"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.inputs, (std::vector<std::string>{"--gauss", "-o"}));
  // The default method shows that "--gauss" after the double dash was taken as a file name alone.
  EXPECT_EQ(p.options.settings.method, static_cast<int>(procedure_parameter(PARAM_METHOD).default_value));
}

TEST(BatchOptions, HelpNamesTheActiveLayerAndEveryDefault) {
  const std::string help = batch_help_text();
  EXPECT_NE(help.find("active layer"), std::string::npos);
  // Looks for the defaults as `number` prints them: "default 64", "default 3" and "default 10000".
  for (int p : {PARAM_XSIGMA, PARAM_DEGREE_X, PARAM_NSAMPLES})
    EXPECT_NE(help.find("default " + number(procedure_parameter(p).default_value)), std::string::npos) << p;
}
