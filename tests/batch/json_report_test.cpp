// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/report/json_report.h"

#include <gtest/gtest.h>

TEST(JsonReport, NamesBecomeValidJsonStrings) {
  const struct {
    std::string name, json;
  } cases[] = {
      {"plain.png", "\"plain.png\""},
      {"say \"hi\"\\.png", "\"say \\\"hi\\\"\\\\.png\""},
      {"line\nbreak\t.png", "\"line\\u000abreak\\u0009.png\""},
      {"D\xc3\xbcnen \xe2\x9c\x93.png", "\"D\xc3\xbcnen \xe2\x9c\x93.png\""},  // UTF-8 kept as it is
      {"latin1 \xfc.png", "\"latin1 \\udcfc.png\""},                        // a lone byte
      {"cut \xe2\x9c", "\"cut \\udce2\\udc9c\""},                            // a sequence cut short
      {"overlong \xc0\xaf", "\"overlong \\udcc0\\udcaf\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\udced\\udca0\\udc80\""},
      {"emoji \xf0\x9f\x98\x80", "\"emoji \xf0\x9f\x98\x80\""},
      {"del \x7f", "\"del \\u007f\""},
  };
  for (const auto &c : cases) EXPECT_EQ(json_string(c.name), c.json) << c.name;
}
