// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/level_table.h"

#include <algorithm>
#include <cmath>

#include "core/color/level_histogram.h"
#include "core/planes/core_threads.h"

namespace {

struct LevelSpan {
  double lo;
  double hi;
};

// The highest bin that adds weight to the sums: the template's brightest
// level. A bin above 0 always raises the sum in double precision, since a
// histogram's smallest share (one pixel of a layer GIMP can hold, at mask
// weight 1/255) lies far above the rounding of sums up to 1. No such bin
// (sums that are not numbers) gives bin 0.
int highest_filled_bin(const double *sums) {
  for (int s = LEVEL_BINS - 1; s > 0; --s)
    if (sums[s] > sums[s - 1]) return s;
  return 0;
}

// The template's levels for the cumulative share c. Where the template has a
// stretch of empty bins at exactly that share, the level may go anywhere
// across it; otherwise it is interpolated within the bin that crosses c, the
// bin's weight taken as spread evenly over its width. A share at or above the
// template's whole weight takes the template's brightest level: the top of
// its range, not white.
LevelSpan template_span(const double *sums, double c, double brightest) {
  if (sums[0] > c) return {0.0, 0.0};
  if (sums[LEVEL_BINS - 1] <= c) return {brightest, brightest};
  for (int s = 0; s < LEVEL_BINS; ++s) {
    if (sums[s] == c) {
      int e = s + 1;
      while (e < LEVEL_BINS && sums[e] == sums[s]) ++e;
      return {s / 255.0, e / 255.0};
    }
    if (s > 0 && c < sums[s]) {
      const double f = (c - sums[s - 1]) / (sums[s] - sums[s - 1]);
      const double level = (s + f) / 255.0;
      return {level, level};
    }
  }
  return {0.0, 0.0};  // only when a sum is not a number
}

}  // namespace

void build_level_table(const double *template_sums, const double *layer_sums, double *table) {
  const double brightest = highest_filled_bin(template_sums) / 255.0;
  // Consecutive layer bins with equal sums (empty bins between them) form one
  // run and are spread across the template's span from its lo to its hi.
  int i = 0;
  while (i < LEVEL_BINS) {
    int j = i + 1;
    while (j < LEVEL_BINS && layer_sums[j] == layer_sums[i]) ++j;
    const double c = layer_sums[i];
    // The run that reaches bin 255 holds the layer's brightest pixels, and
    // its share is the layer's whole weight; rounding decides whether that
    // lies below the template's whole or not, so it is not compared: it
    // takes the template's brightest level. A share that is not a number
    // (a layer without weight) still gives 0.
    const LevelSpan span = j == LEVEL_BINS && !std::isnan(c) ? LevelSpan{brightest, brightest}
                                                     : template_span(template_sums, c, brightest);
    if (j == i + 1) {
      table[i] = (span.lo + span.hi) * 0.5;
    } else {
      const int last = j - 1 - i;
      for (int k = 0; k <= last; ++k)
        table[i + k] = (k * (span.hi - span.lo)) / last + span.lo;
    }
    i = j;
  }
}

void remap_levels(const float *src, float *dest, size_t count, const double *table) {
  // Pixel by pixel, so spread over the core's threads in stretches.
  constexpr size_t STRETCH = 4096;
  const int stretches = static_cast<int>((count + STRETCH - 1) / STRETCH);
  parallel_rows(stretches, static_cast<int>(STRETCH), [&](int first, int end) {
    const size_t stop = std::min(count, static_cast<size_t>(end) * STRETCH);
    for (size_t i = static_cast<size_t>(first) * STRETCH; i < stop; ++i)
      dest[i] = static_cast<float>(table[level_bin(src[i])]);
  });
}
