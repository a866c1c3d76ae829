// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/periodic_surface.h"

#include <algorithm>
#include <cmath>

// Evaluates the periodic surface in separable form. periodic_terms pairs x waves with y waves, and
// periodic_row folds those terms and one row's y waves into nine x weights, so a pixel then costs
// nine products instead of up to 41. The terms start with coefficients of 0 and give a zero row
// until a fit sets them.
void periodic_waves(double u, double waves[PERIODIC_WAVES]) {
  waves[0] = 1.0;
  for (int k = 1; k <= PERIODIC_MAX_ORDER; ++k) {
    const double angle = 2.0 * M_PI * k * u;
    waves[2 * k - 1] = std::cos(angle);
    waves[2 * k] = std::sin(angle);
  }
}

PeriodicSurface periodic_terms(uint32_t degree_x, uint32_t degree_y) {
  const int max_x = static_cast<int>(std::min<uint32_t>(degree_x, PERIODIC_MAX_ORDER));
  const int max_y = static_cast<int>(std::min<uint32_t>(degree_y, PERIODIC_MAX_ORDER));
  PeriodicSurface surface{};
  for (int xw = 0; xw < PERIODIC_WAVES; ++xw)
    for (int yw = 0; yw < PERIODIC_WAVES; ++yw) {
      const int i = periodic_wave_order(xw), j = periodic_wave_order(yw);
      // At degrees 4 and 4 the x orders 0 to 4 contribute 9 + 14 + 10 + 6 + 2 = 41 terms, exactly
      // what the arrays hold.
      if (i > max_x || j > max_y || i + j > PERIODIC_MAX_ORDER) continue;
      surface.x_wave[surface.count] = xw;
      surface.y_wave[surface.count] = yw;
      ++surface.count;
    }
  return surface;
}

void periodic_row(const PeriodicSurface &surface, const double y_waves[PERIODIC_WAVES],
                  double row[PERIODIC_WAVES]) {
  std::fill(row, row + PERIODIC_WAVES, 0.0);
  for (int t = 0; t < surface.count; ++t)
    row[surface.x_wave[t]] += surface.coefficient[t] * y_waves[surface.y_wave[t]];
}
