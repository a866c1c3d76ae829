// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_validation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "core/settings/parameter_table.h"

namespace {

// Every ordered comparison with NaN is false, so a check written as "refuse if too small or too
// large" would let it through.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// The floats on either side of 3001 / 3: radius 3000 and 3001.
constexpr float LARGEST_ACCEPTED = 1000.0f + 5461.0f / 16384.0f;
// Between 512 and 1024 floats lie 1/16384 apart. A third is 5461.33 of these steps, so 5461 falls
// just below 3001 / 3 and 5462 just above, with no float between them.
constexpr float SMALLEST_REFUSED = 1000.0f + 5462.0f / 16384.0f;

struct ValidationCase {
  const char *name;
  int32_t method;
  bool color_blur;
  // The colour pair counts only for METHOD_COLOR with its blur on, the hp pair for any other
  // method, even an unknown one such as 7. Cases put NaN or 0 in the pair that is not read, so a
  // check of the wrong pair fails.
  float color_x, color_y, hp_x, hp_y;
  const char *refused;  // the parameter named in the message, or null when accepted
};

TEST(SettingsValidation, SigmasTheOperationBlursWithMustFitTheKernel) {
  const ValidationCase cases[] = {
      {"defaults", METHOD_POLYNOME, 0, 2, 2, 64, 64, nullptr},
      {"single tap", METHOD_GAUSS, 0, 2, 2, 0.1f, 0.1f, nullptr},
      {"largest radius", METHOD_GAUSS, 0, 2, 2, LARGEST_ACCEPTED, LARGEST_ACCEPTED, nullptr},
      {"x zero", METHOD_GAUSS, 0, 2, 2, 0, 64, "xsigma"},
      {"y negative", METHOD_POLYNOME, 0, 2, 2, 64, -1, "ysigma"},
      {"x NaN", METHOD_POLYNOME, 0, 2, 2, NaN, 64, "xsigma"},
      {"y infinite", METHOD_GAUSS, 0, 2, 2, 64, INF, "ysigma"},
      {"x radius 3001", METHOD_GAUSS, 0, 2, 2, SMALLEST_REFUSED, 64, "xsigma"},
      {"y radius beyond int", METHOD_GAUSS, 0, 2, 2, 64, 1e10f, "ysigma"},
      {"y largest float", METHOD_POLYNOME, 0, 2, 2, 64, std::numeric_limits<float>::max(), "ysigma"},
      {"other method blurs like the high-pass", 7, 0, 0, 0, 64, 0, "ysigma"},
      {"colour without blur checks nothing", METHOD_COLOR, 0, 0, NaN, NaN, 0, nullptr},
      {"colour blur ignores the high-pass", METHOD_COLOR, 1, 0.1f, 16, NaN, 0, nullptr},
      {"colour blur x zero", METHOD_COLOR, 1, 0, 2, 64, 64, "xsigma"},
      {"colour blur y too large", METHOD_COLOR, 1, 2, 2000, 64, 64, "ysigma"},
      {"high-pass ignores colour sigmas", METHOD_GAUSS, 1, NaN, 0, 64, 64, nullptr},
  };
  for (const ValidationCase &c : cases) {
    SCOPED_TRACE(c.name);
    OperationSettings s = default_operation_settings();
    s.method = c.method;
    s.color_blur = c.color_blur;
    s.color_xsigma = c.color_x;
    s.color_ysigma = c.color_y;
    s.hp_xsigma = c.hp_x;
    s.hp_ysigma = c.hp_y;
    const CoreStatus status = validate_settings(s);
    if (!c.refused) {
      EXPECT_TRUE(status.ok) << status.message;
      continue;
    }
    ASSERT_FALSE(status.ok);
    // One axis is wrong in each refused case, and the message may name only that one. Neither name
    // is contained in the other, so a plain search tells them apart.
    const std::string other = std::string(c.refused) == "xsigma" ? "ysigma" : "xsigma";
    EXPECT_NE(status.message.find(c.refused), std::string::npos) << status.message;
    EXPECT_EQ(status.message.find(other), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("1000.333"), std::string::npos) << status.message;  // the valid range
  }
}

// A script may pass any number to the extended call: strength and
// correction outside their range (NaN too) are refused by name, the
// correction only where the high-pass reads it.
TEST(SettingsValidation, StrengthAndCorrectionMustLieInTheirRange) {
  // Messages are compared whole, including how the number is printed: 100.5, -1 and nan. Strength
  // is checked for the colour adjustment as well, while a correction of -7 passes there because
  // only the high-pass reads it.
  const struct {
    const char *name;
    int32_t method;
    double strength;
    int32_t correction;
    const char *message;  // null when accepted
  } cases[] = {
      {"edges", METHOD_GAUSS, 0, CORRECTION_DIVIDE, nullptr},
      {"full", METHOD_POLYNOME, 100, CORRECTION_SUBTRACT, nullptr},
      {"above", METHOD_GAUSS, 100.5, 0, "Pellisand: strength is 100.5; it must be a number from 0 to 100"},
      {"negative", METHOD_COLOR, -1, 0, "Pellisand: strength is -1; it must be a number from 0 to 100"},
      {"NaN", METHOD_COLOR, NaN, 0, "Pellisand: strength is nan; it must be a number from 0 to 100"},
      {"correction 2", METHOD_POLYNOME, 50, 2, "Pellisand: correction is 2; it must be 0 (subtract) or 1 (divide)"},
      {"colour reads no correction", METHOD_COLOR, 50, -7, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    OperationSettings s = default_operation_settings();
    s.method = c.method;
    s.strength = c.strength;
    s.correction = c.correction;
    const CoreStatus status = validate_settings(s);
    EXPECT_EQ(status.ok, c.message == nullptr) << status.message;
    if (c.message) {
      EXPECT_EQ(status.message, c.message);
    }
  }
}

}  // namespace

// What a dialog takes typed, a run must accept: both ends of every row's
// typed range pass validation, and its slider spans no more than it.
TEST(SettingsValidationRanges, EveryValueADialogTakesTypedIsOneARunAccepts) {
  int rows = 0;
  for_each_setting([&rows](const ParameterInfo &row) {
    // row.member holds a pointer to a member of OperationSettings, of a type that varies by row.
    // get_if gives null for the types not asked for, so at most one of these two is set.
    const auto *member = std::get_if<float OperationSettings::*>(&row.member);
    const auto *number = std::get_if<double OperationSettings::*>(&row.member);
    // Rows that are neither float nor double, or have no dialog range, are passed over; the count
    // at the end shows that the loop did not skip them all.
    if ((!member && !number) || !(row.dialog_range.max > row.dialog_range.min)) return;
    SCOPED_TRACE(row.name);
    ++rows;
    EXPECT_GE(row.slider_range.min, row.dialog_range.min);
    EXPECT_LE(row.slider_range.max, row.dialog_range.max);
    EXPECT_LT(row.slider_range.min, row.slider_range.max);
    for (double end : {row.dialog_range.min, row.dialog_range.max}) {
      // Fresh defaults for each end leave one value at its limit, so a refusal can only come from
      // that value.
      OperationSettings settings = default_operation_settings();
      // The method must be one that reads this row, or validation would never look at the value
      // and the test would pass without checking it. The blur is switched on below for the same
      // reason.
      settings.method = offered_for_method(row, METHOD_COLOR) ? METHOD_COLOR : METHOD_GAUSS;
      settings.color_blur = true;
      // The range is held in double but a run uses the float, and rounding to float can move an
      // end upwards, so it is the rounded value that must pass.
      if (member) settings.*(*member) = static_cast<float>(end);
      if (number) settings.*(*number) = end;
      const CoreStatus status = validate_settings(settings);
      EXPECT_TRUE(status.ok) << end << ": " << status.message;
    }
  });
  // The high-pass's and the colour blur's sigma pairs, and the strength.
  EXPECT_EQ(rows, 5);
}
