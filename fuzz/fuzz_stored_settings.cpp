// SPDX-License-Identifier: GPL-3.0-or-later
// The stored last values are whatever bytes the host hands back. A record
// is taken only when it is exactly one record long, and the settings check
// passes only sigmas the blur can take. Input: the stored bytes.
#include <cstdint>
#include <cstring>

#include "core/planes/blur_kernel.h"
#include "core/settings/settings_validation.h"
#include "fuzz_input.h"
#include "hosts/gimp2/filter_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const FilterSettings defaults = default_filter_settings();
  FilterSettings settings = defaults;
  const bool taken = decode_stored_settings(data, size, &settings);
  FUZZ_CHECK(taken == (size == sizeof(FilterSettings)));
  FUZZ_CHECK(std::memcmp(&settings, taken ? static_cast<const void *>(data) : &defaults,
                         sizeof settings) == 0);

  const CoreStatus status = validate_settings(operation_settings_of(settings));
  if (!status.ok) {
    FUZZ_CHECK(std::strncmp(status.message.c_str(), "Pellisand: ", 11) == 0);
    return 0;
  }
  // Which sigmas the run will blur with, if any.
  const bool color = settings.method == METHOD_COLOR;
  if (color && !settings.color_blur) return 0;
  const float xsigma = color ? settings.color_xsigma : settings.hp_xsigma;
  const float ysigma = color ? settings.color_ysigma : settings.hp_ysigma;
  for (const float sigma : {xsigma, ysigma}) {
    FUZZ_CHECK(sigma > 0.0f && sigma <= max_blur_sigma());
    FUZZ_CHECK(blur_radius(sigma) >= 0 && blur_radius(sigma) <= MAX_BLUR_RADIUS);
  }
  return 0;
}
