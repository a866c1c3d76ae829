// SPDX-License-Identifier: GPL-3.0-or-later
// How the high-pass turns a level v into its new level, given the low
// frequencies L at its pixel: the correction chosen, then the strength's
// blend with v. Clamping is the caller's.
#pragma once

#include <utility>

#include "core/planes/strength_blend.h"
#include "core/settings/operation_settings.h"

template <bool Divide, bool Blend>
struct LevelCorrection {
  double mean;
  double strength;

  double operator()(double v, double low) const {
    // Where L is not above 0 there is nothing to divide by: v stays.
    const double corrected = Divide ? (low > 0.0 ? (v * mean) / low : v) : (v - low) + mean;
    return Blend ? blend_by_strength(v, corrected, strength) : corrected;
  }
};

// Calls body(correction) with the correction the settings choose, its kind
// fixed at compile time: each pixel loop is then compiled for its kind
// alone, and the defaults' loop is the plain subtraction it always was.
template <class Body>
void with_level_correction(const OperationSettings &settings, double mean, Body &&body) {
  const double strength = settings.strength;
  const bool blend = !full_strength(strength);
  if (settings.correction == CORRECTION_DIVIDE) {
    if (blend)
      body(LevelCorrection<true, true>{mean, strength});
    else
      body(LevelCorrection<true, false>{mean, strength});
  } else {
    if (blend)
      body(LevelCorrection<false, true>{mean, strength});
    else
      body(LevelCorrection<false, false>{mean, strength});
  }
}
