// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_validation.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/planes/blur_kernel.h"
#include "core/settings/parameter_table.h"
#include "core/settings/setting_source.h"

namespace {

// The fewest digits that read back as the same float, so that a value just
// past the limit does not print like the limit itself.
std::string float_text(float value) {
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

CoreStatus check_sigma(int parameter, float sigma) {
  const ParameterInfo &info = procedure_parameter(parameter);
  // The kernel decides; the table states the same range for registration.
  if (blur_sigma_is_valid(sigma)) return CoreStatus{};
  char message[256];
  std::snprintf(message, sizeof message,
                "Pellisand: %s is %s; it must be a finite number above 0 and at most %s "
                "(a blur radius of at most %d pixels)",
                info.name, float_text(sigma).c_str(), float_text(static_cast<float>(info.call_range.max)).c_str(),
                MAX_BLUR_RADIUS);
  return core_failure(message);
}

// The later settings a run reads must lie in their range: a script may pass
// any number to plug-in-pellisand-extended, and NaN lies in none.
CoreStatus check_extended(const OperationSettings &settings) {
  for (int i = 0; i < EXTENDED_SETTING_COUNT; ++i) {
    const ParameterInfo &row = extended_setting(i);
    const double value = *member_value(settings, row);
    if (row.type == ParameterType::SWITCH || !row.read_by(settings)) continue;
    if (value >= row.call_range.min && value <= row.call_range.max) continue;
    char message[256];
    if (row.type == ParameterType::CHOICE) {
      std::snprintf(message, sizeof message, "Pellisand: %s is %g; it must be 0 (%s) or 1 (%s)", row.name, value,
                    row.choices[0], row.choices[1]);
    } else {
      std::snprintf(message, sizeof message, "Pellisand: %s is %g; it must be a number from %g to %g", row.name,
                    value, row.call_range.min, row.call_range.max);
    }
    return core_failure(message);
  }
  return CoreStatus{};
}

}  // namespace

CoreStatus validate_settings(const OperationSettings &settings) {
  const CoreStatus extended = check_extended(settings);
  if (!extended.ok) return extended;
  float xsigma = settings.hp_xsigma, ysigma = settings.hp_ysigma;
  if (settings.method == METHOD_COLOR) {
    if (!settings.color_blur) return CoreStatus{};
    xsigma = settings.color_xsigma;
    ysigma = settings.color_ysigma;
  }
  CoreStatus status = check_sigma(PARAM_XSIGMA, xsigma);
  if (status.ok) status = check_sigma(PARAM_YSIGMA, ysigma);
  return status;
}
