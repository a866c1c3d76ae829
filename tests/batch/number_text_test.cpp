#include "batch/number_text.h"

#include <gtest/gtest.h>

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
  for (const char *text : {"", "abc", "1x", " 1", "1 ", "inf", "nan", "0x10", "1e999", "1..2", "--1", "e5"})
    EXPECT_FALSE(parse_real(text).has_value()) << "'" << text << "'";
}

TEST(ParseWhole, ReadsDigitsWithoutWrapping) {
  EXPECT_EQ(parse_whole("99999999999").value_or(0), 99999999999LL);
  EXPECT_EQ(parse_whole("-4").value_or(0), -4);
  for (const char *text : {"", "+", "3.5", "1e3", " 7", "7 ", "99999999999999999999", "0x1"})
    EXPECT_FALSE(parse_whole(text).has_value()) << "'" << text << "'";
}
