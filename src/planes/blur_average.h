// The last step of each blur pass, shared by the reference and the fast
// path so that both round alike.
#pragma once

// Border pixels see fewer taps; f = (2r + 1) / n scales their sums back up
// by the number of taps cut off, so the weights near a border exceed 1 a
// little. `weight` may be null.
inline void store_average(double sum_w, double sum_v, double f, float *value, float *weight) {
  const double fw = f * sum_w;
  const double fv = f * sum_v;
  *value = static_cast<float>(fw != 0.0 ? fv / fw : fv);
  if (weight) *weight = static_cast<float>(fw);
}
