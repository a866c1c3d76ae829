// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/number_text.h"

#include <gtest/gtest.h>

// Checks the parsers for numbers and byte sizes given as text, and the wording of a size for the
// user. A parser takes the whole string or returns no value: blanks and stray characters are
// refused, not skipped.
TEST(ParseReal, TakesEveryDecimalFormCWrites) {
  const struct {
    const char *text;
    double value;
  } cases[] = {{"64", 64}, {".5", 0.5}, {"2.", 2}, {"1e1", 10}, {"-3", -3}, {"+1.25", 1.25}, {"6.4E+1", 64}};
  for (const auto &c : cases) {
    const std::optional<double> v = parse_real(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
}

TEST(ParseReal, RefusesWhatIsNotOneWholeNumber) {
  // C's strtod would accept inf, nan, 0x10 and a leading blank, so these need a refusal of their
  // own. 1e999 is well formed but too large for a double.
  for (const char *text : {"", "abc", "1x", " 1", "1 ", "inf", "nan", "0x10", "1e999", "1..2", "--1", "e5"})
    EXPECT_FALSE(parse_real(text).has_value()) << "'" << text << "'";
}

TEST(ParseWhole, ReadsDigitsWithoutWrapping) {
  // This value needs more than 32 bits. The twenty-digit one below exceeds even 64 bits and must
  // give no value.
  EXPECT_EQ(parse_whole("99999999999").value_or(0), 99999999999LL);
  EXPECT_EQ(parse_whole("-4").value_or(0), -4);
  for (const char *text : {"", "+", "3.5", "1e3", " 7", "7 ", "99999999999999999999", "0x1"})
    EXPECT_FALSE(parse_whole(text).has_value()) << "'" << text << "'";
}

// The final B is optional and an i selects powers of 1024: 1.5Gi is 1.5 * 1073741824 = 1610612736,
// while 6G is 6 * 1000000000.
TEST(ParseByteSize, TakesDecimalAndBinaryUnits) {
  const struct {
    const char *text;
    uint64_t bytes;
  } cases[] = {{"512", 512},          {"2k", 2000},           {"6G", 6000000000},   {"6GB", 6000000000},
               {"1.5Gi", 1610612736}, {"1GiB", 1073741824},   {"512M", 512000000},  {"2Ti", 2199023255552}};
  for (const auto &c : cases) EXPECT_EQ(parse_byte_size(c.text).value_or(0), c.bytes) << c.text;
  for (const char *text : {"", "G", "B", "-1G", "6X", "6 G", "1e30", "Gi6"})
    EXPECT_FALSE(parse_byte_size(text).has_value()) << "'" << text << "'";
}

TEST(ByteSizeText, SaysSizesInDecimalUnits) {
  EXPECT_EQ(byte_size_text(8600000000), "8.6 GB");
  EXPECT_EQ(byte_size_text(512000000), "512.0 MB");
  EXPECT_EQ(byte_size_text(999), "999 bytes");
}
