// SPDX-License-Identifier: GPL-3.0-or-later
// A high-bit-depth mask's levels as the weights the core takes: 0 to 1, and
// none for a level below 0 or NaN. Both GIMP hosts read masks through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

inline std::vector<float> mask_weights(const float *levels, size_t count) {
  std::vector<float> weights(levels, levels + count);
  for (float &w : weights) w = w > 0.0f ? std::min(w, 1.0f) : 0.0f;  // NaN too gives no weight
  return weights;
}
