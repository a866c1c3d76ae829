/*
 * Checks which sigmas `validate_settings` accepts and what it says when it refuses one. A table
 * gives each case its method, its sigmas and the parameter to be blamed, and one loop copies a row
 * into default settings and validates them. The colour method is held to the colour sigmas, and
 * only while its blur is on; other methods are held to the high-pass sigmas.
 */
#include "settings/settings_validation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// The floats on either side of 385 / 3: radius 384 and 385.
constexpr float LARGEST_ACCEPTED = 128.0f + 21845.0f / 65536.0f;
// Floats just above 128 are 1/65536 apart, so these two are neighbours. Three times the first is
// 384.99998, three times the second 385.00003.
constexpr float SMALLEST_REFUSED = 128.0f + 21846.0f / 65536.0f;

struct ValidationCase {
  const char *name;
  int32_t method;
  bool color_blur;
  float color_x, color_y, hp_x, hp_y;
  const char *refused;  // the parameter named in the message, or null when accepted
};

TEST(SettingsValidation, SigmasTheOperationBlursWithMustFitTheKernel) {
  // A NaN or 0 in a sigma the method does not use must not matter, which is why some accepted rows
  // hold them.
  const ValidationCase cases[] = {
      {"defaults", METHOD_POLYNOME, 0, 2, 2, 64, 64, nullptr},
      {"single tap", METHOD_GAUSS, 0, 2, 2, 0.1f, 0.1f, nullptr},
      {"largest radius", METHOD_GAUSS, 0, 2, 2, LARGEST_ACCEPTED, LARGEST_ACCEPTED, nullptr},
      {"x zero", METHOD_GAUSS, 0, 2, 2, 0, 64, "xsigma"},
      {"y negative", METHOD_POLYNOME, 0, 2, 2, 64, -1, "ysigma"},
      {"x NaN", METHOD_POLYNOME, 0, 2, 2, NaN, 64, "xsigma"},
      {"y infinite", METHOD_GAUSS, 0, 2, 2, 64, INF, "ysigma"},
      {"x radius 385", METHOD_GAUSS, 0, 2, 2, SMALLEST_REFUSED, 64, "xsigma"},
      {"y radius beyond int", METHOD_GAUSS, 0, 2, 2, 64, 1e10f, "ysigma"},
      {"y largest float", METHOD_POLYNOME, 0, 2, 2, 64, std::numeric_limits<float>::max(), "ysigma"},
      {"other method blurs like the high-pass", 7, 0, 0, 0, 64, 0, "ysigma"},
      {"colour without blur checks nothing", METHOD_COLOR, 0, 0, NaN, NaN, 0, nullptr},
      {"colour blur ignores the high-pass", METHOD_COLOR, 1, 0.1f, 16, NaN, 0, nullptr},
      {"colour blur x zero", METHOD_COLOR, 1, 0, 2, 64, 64, "xsigma"},
      {"colour blur y too large", METHOD_COLOR, 1, 2, 200, 64, 64, "ysigma"},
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
      // Accepted rows end here, as `refused` is null and no string may be built from it.
      continue;
    }
    ASSERT_FALSE(status.ok);
    // Each refused row has one bad sigma among those its method uses, so the message must not name
    // the other axis.
    const std::string other = std::string(c.refused) == "xsigma" ? "ysigma" : "xsigma";
    EXPECT_NE(status.message.find(c.refused), std::string::npos) << status.message;
    EXPECT_EQ(status.message.find(other), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("128.333"), std::string::npos) << status.message;  // the valid range
  }
}

}  // namespace
