// SPDX-License-Identifier: GPL-3.0-or-later
// Which float levels the operations compute on for each input format.
#include <gtest/gtest.h>

#include "gegl_with_module.h"
#include "hosts/gegl/level_format.h"

namespace {

// Checks level_format and holds_unbounded_levels against a table of babl formats and against null.
// Integer inputs count as bounded, while half, float and double do not. Premultiplied RaGaBaA maps
// to plain RGBA, and CIE Lab falls back to it.
struct FormatCase {
  const char *input;
  const char *levels;  // null: no input format
  bool unbounded;
};

TEST(LevelFormat, KeepsTheInputsModelAndTransferCurveWithFloatComponents) {
  start_gegl_with_module();
  const FormatCase cases[] = {
      {"R'G'B' u8", "R'G'B' float", false},  {"R'G'B'A u16", "R'G'B'A float", false},
      {"RGBA float", "RGBA float", true},    {"RGB half", "RGB float", true},
      {"Y' u8", "Y' float", false},          {"YA double", "YA float", true},
      {"Y u32", "Y float", false},           {"RaGaBaA float", "RGBA float", true},
      {"CIE Lab float", "RGBA float", true}, {"R~G~B~A u8", "R~G~B~A float", false},
  };
  // The trace names the input format, as the checks alone would not show which row failed.
  for (const FormatCase &c : cases) {
    SCOPED_TRACE(c.input);
    const Babl *input = babl_format(c.input);
    EXPECT_STREQ(babl_get_name(level_format(input)), c.levels);
    EXPECT_EQ(holds_unbounded_levels(input), c.unbounded);
  }
  // Without an input format the answer is the same fallback as for CIE Lab.
  EXPECT_STREQ(babl_get_name(level_format(nullptr)), "RGBA float");
  EXPECT_TRUE(holds_unbounded_levels(nullptr));
}

}  // namespace
