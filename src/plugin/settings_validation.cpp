/*
 * Checks just the pair of blur sigmas the chosen method will use and returns the first failure
 * with a message for the user.
 */
#include "plugin/settings_validation.h"

#include <cstdio>

#include "planes/blur_kernel.h"

namespace {

CoreStatus check_sigma(const char *parameter, float sigma) {
  if (blur_sigma_is_valid(sigma)) return CoreStatus{};
  char message[256];
  std::snprintf(message, sizeof message,
                "Pellisand: %s is %g; it must be a finite number above 0 and at most %.6g "
                "(a blur radius of at most %d pixels)",
                parameter, static_cast<double>(sigma), static_cast<double>(max_blur_sigma()),
                MAX_BLUR_RADIUS);
  return core_failure(message);
}

}  // namespace

CoreStatus validate_settings(const FilterSettings &settings) {
  float xsigma = settings.hp_xsigma, ysigma = settings.hp_ysigma;
  if (settings.method == METHOD_COLOR) {
    // With the colour method's blur off no sigma is used, so even an invalid stored one passes.
    if (!settings.color_blur) return CoreStatus{};
    xsigma = settings.color_xsigma;
    ysigma = settings.color_ysigma;
  }
  CoreStatus status = check_sigma("xsigma", xsigma);
  // Runs only when xsigma passed; if both are invalid, the message names xsigma.
  if (status.ok) status = check_sigma("ysigma", ysigma);
  return status;
}
