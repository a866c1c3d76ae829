// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic surface a tile's Polynome fits: sums of products of waves
// along x and y whose period is the tile, in coordinates x = column / width
// and y = row / height.
#pragma once

#include <cstdint>

// Waves of orders 0 .. 4: wave 0 is 1, waves 2k - 1 and 2k are cos and sin
// of 2 pi k u.
constexpr int PERIODIC_MAX_ORDER = 4;
constexpr int PERIODIC_WAVES = 2 * PERIODIC_MAX_ORDER + 1;
// Products of an x wave of order i and a y wave of order j with i + j <= 4.
constexpr int PERIODIC_TERM_LIMIT = 41;

inline int periodic_wave_order(int wave) { return (wave + 1) / 2; }

// waves[w] for w = 0 .. PERIODIC_WAVES - 1 at u.
void periodic_waves(double u, double waves[PERIODIC_WAVES]);

struct PeriodicSurface {
  // Term t is x wave x_wave[t] times y wave y_wave[t], times coefficient[t].
  int count;
  int x_wave[PERIODIC_TERM_LIMIT];
  int y_wave[PERIODIC_TERM_LIMIT];
  double coefficient[PERIODIC_TERM_LIMIT];
};

// The terms of orders i <= degree_x and j <= degree_y, i + j <= 4, with
// coefficients 0. Degrees above 4, or negative ones from a script (huge as
// unsigned numbers), count as 4, as for the polynomial.
PeriodicSurface periodic_terms(uint32_t degree_x, uint32_t degree_y);

// The surface along the row with y waves `y_waves`, as a weight for each x
// wave: the surface at a column is the sum of row[w] * x wave w.
void periodic_row(const PeriodicSurface &surface, const double y_waves[PERIODIC_WAVES],
                  double row[PERIODIC_WAVES]);

inline double periodic_row_value(const double row[PERIODIC_WAVES], const double x_waves[PERIODIC_WAVES]) {
  double sum = 0.0;
  for (int w = 0; w < PERIODIC_WAVES; ++w) sum += row[w] * x_waves[w];
  return sum;
}
