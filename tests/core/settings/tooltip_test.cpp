// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting a dialog offers explains itself apart from the description
// GIMP registers, in the units the user types.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/parameter_table.h"

namespace {

bool offered_by_a_dialog(const ParameterInfo &row) {
  const int position = parameter_position(row);
  return row.dialog_label || position == PARAM_METHOD || position == PARAM_TEMPLATE;
}

TEST(Tooltips, EveryOfferedSettingHasOneOfItsOwn) {
  int offered = 0;
  for_each_setting([&](const ParameterInfo &row) {
    if (!offered_by_a_dialog(row)) return;
    SCOPED_TRACE(row.name);
    ++offered;
    ASSERT_NE(row.tooltip, nullptr);
    EXPECT_GT(std::string(row.tooltip).size(), 40u);
    EXPECT_NE(std::string(row.tooltip), row.description);
    // Raw codes belong to scripts, not to a control the user sees.
    EXPECT_EQ(std::string(row.tooltip).find("(0 -"), std::string::npos);
  });
  EXPECT_GE(offered, 14);
}

TEST(Tooltips, SigmasSayTheirUnit) {
  for (const ParameterInfo *row : {&procedure_parameter(PARAM_XSIGMA), &procedure_parameter(PARAM_YSIGMA),
                                   &record_setting(SETTING_COLOR_XSIGMA), &record_setting(SETTING_COLOR_YSIGMA)}) {
    SCOPED_TRACE(row->name);
    EXPECT_NE(std::string(row->tooltip).find("in pixels"), std::string::npos);
  }
}

TEST(Tooltips, EachMethodAndTheChainHaveTheirOwn) {
  const std::string gauss = highpass_method_tooltip(METHOD_GAUSS), polynome = highpass_method_tooltip(METHOD_POLYNOME);
  EXPECT_NE(gauss, polynome);
  EXPECT_FALSE(gauss.empty());
  EXPECT_FALSE(polynome.empty());
  EXPECT_FALSE(std::string(SIGMA_CHAIN_TOOLTIP).empty());
}

}  // namespace
