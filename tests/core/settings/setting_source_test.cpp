// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/setting_source.h"

#include <gtest/gtest.h>

namespace {

const ParameterInfo &call(int index) { return procedure_parameter(index); }

}  // namespace

// A source that has only the call's sigma pair gives it to the colour blur
// too; one with the colour blur's own pair keeps it; one with neither
// leaves each operation its own default.
TEST(ReadOperationSettings, TheCallsSigmaPairFeedsTheColourBlurUnlessItHasItsOwn) {
  SettingValues call_only;
  call_only.set(call(PARAM_XSIGMA), 5.5);
  call_only.set(call(PARAM_YSIGMA), 0.25);
  SettingValues own_pair = call_only;
  own_pair.set(record_setting(SETTING_COLOR_XSIGMA), 3);
  own_pair.set(record_setting(SETTING_COLOR_YSIGMA), 7);
  const struct {
    const char *name;
    const SettingValues &source;
    float color_x, color_y, hp_x, hp_y;
  } cases[] = {
      {"call only", call_only, 5.5f, 0.25f, 5.5f, 0.25f},
      {"own pair", own_pair, 3, 7, 5.5f, 0.25f},
      {"nothing", SettingValues(), 2, 2, 64, 64},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const OperationSettings s = read_operation_settings(c.source);
    EXPECT_EQ(s.color_xsigma, c.color_x);
    EXPECT_EQ(s.color_ysigma, c.color_y);
    EXPECT_EQ(s.hp_xsigma, c.hp_x);
    EXPECT_EQ(s.hp_ysigma, c.hp_y);
  }
}

// Scripts pass int32s; the operations compare degrees and counts unsigned,
// so -1 enables every term, as GIMP 2.10 always took it. A stored uint32
// comes back whole.
TEST(ReadOperationSettings, TakesCountsBitForBitAndSwitchesAsNonZero) {
  SettingValues v;
  v.set(call(PARAM_DEGREE_X), -1);
  v.set(call(PARAM_DEGREE_Y), 4294967295.0);
  v.set(call(PARAM_NSAMPLES), -2147483648.0);
  v.set(call(PARAM_COLOR_BLUR), 7);
  v.set(call(PARAM_METHOD), 9);
  const OperationSettings s = read_operation_settings(v);
  EXPECT_EQ(s.degree_x, 4294967295u);
  EXPECT_EQ(s.degree_y, 4294967295u);
  EXPECT_EQ(s.nsamples, 2147483648u);
  EXPECT_TRUE(s.color_blur);
  EXPECT_EQ(s.method, 9);
  for_each_setting([&](const ParameterInfo &row) {
    if (const std::optional<double> member = member_value(s, row)) {
      SettingValues back;
      back.set(row, *member);
      EXPECT_EQ(member_value(read_operation_settings(back), row), member) << row.name;
    }
  });
}
