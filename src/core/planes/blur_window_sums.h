// SPDX-License-Identifier: GPL-3.0-or-later
// One output's sums in the reference's order: the definition of every blur
// result, used by the reference and by the FFT pass for each sample it
// cannot certify.
#pragma once

#include <cstddef>

#include "core/planes/blur_average.h"
#include "core/planes/wrapped_index.h"

// The sums over the window centred at c along a line of `size` samples
// `step` apart. The kernel is symmetric, so the two samples at distance d
// are added first and multiplied by their tap once, from the outermost pair
// in to the centre. A sample outside the line adds 0, or on a tile is the
// line's sample at the wrapped index. Each value enters multiplied by its
// weight (exact: a product of two floats fits a double); without weights
// every weight is 1.
inline void blur_window_sums(const float *values, const float *weights, int c, int size, size_t step,
                             const double *kernel, int r, bool tile, bool fused, double *sum_w, double *sum_v) {
  const auto outside = [&](int i) { return !tile && (i < 0 || i >= size); };
  const auto at = [&](int i) { return (tile ? wrapped_index(i, size) : i) * step; };
  const auto weight = [&](int i) {
    return outside(i) ? 0.0 : weights ? static_cast<double>(weights[at(i)]) : 1.0;
  };
  const auto weighted_value = [&](int i) {
    return outside(i) ? 0.0 : weight(i) * static_cast<double>(values[at(i)]);
  };
  double sw = 0.0, sv = 0.0;
  for (int d = r; d >= 1; --d) {
    sw = blur_multiply_add(kernel[r + d], weight(c - d) + weight(c + d), sw, fused);
    sv = blur_multiply_add(kernel[r + d], weighted_value(c - d) + weighted_value(c + d), sv, fused);
  }
  *sum_w = blur_multiply_add(kernel[r], weight(c), sw, fused);
  *sum_v = blur_multiply_add(kernel[r], weighted_value(c), sv, fused);
}
