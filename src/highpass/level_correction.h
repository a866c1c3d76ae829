// How the high-pass turns a level v into its new level, given the low
// frequencies L at its pixel: the correction chosen, then the strength's
// blend with v. Clamping is the caller's.
#pragma once

#include "planes/strength_blend.h"
#include "settings/operation_settings.h"

struct LevelCorrection {
  bool divide;
  bool blend;
  double mean;
  double strength;

  LevelCorrection(const OperationSettings &settings, double channel_mean)
      : divide(settings.correction == CORRECTION_DIVIDE), blend(!full_strength(settings.strength)),
        mean(channel_mean), strength(settings.strength) {}

  double operator()(double v, double low) const {
    // Where L is not above 0 there is nothing to divide by: v stays.
    const double corrected = divide ? (low > 0.0 ? (v * mean) / low : v) : (v - low) + mean;
    return blend ? blend_by_strength(v, corrected, strength) : corrected;
  }
};
