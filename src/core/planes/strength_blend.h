// SPDX-License-Identifier: GPL-3.0-or-later
// The strength of an operation, 0 to 100 percent: how much of its change a
// level takes.
#pragma once

// At full strength the changed levels are taken as they are, not blended,
// so that they keep every bit.
inline bool full_strength(double strength) { return strength >= 100.0; }

// (1 - t) v + t changed with t = strength / 100, in double precision.
inline double blend_by_strength(double v, double changed, double strength) {
  const double t = strength / 100.0;
  return (1.0 - t) * v + t * changed;
}
