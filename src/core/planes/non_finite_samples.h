// SPDX-License-Identifier: GPL-3.0-or-later
// NaN and infinite samples, which float layers can hold, carry no weight:
// they count in no blur, histogram, mean or sample, and are written back as
// they were. A channel without any takes the operations' usual path
// unchanged, bit for bit.
#pragma once

#include <cstddef>
#include <vector>

struct NonFiniteSamples {
  std::vector<size_t> at;     // indices in the plane, ascending
  std::vector<float> values;  // what each held
  bool any() const { return !at.empty(); }
};

// The non-finite samples of a width x height plane, on the core's threads.
NonFiniteSamples find_non_finite(const float *plane, int width, int height);

// Sets the found samples to 0, so that no product with them is NaN, and
// returns the weights to use instead of `weights` (null: all 1): the same,
// with 0 at each found sample.
std::vector<float> set_aside(const NonFiniteSamples &found, float *plane, const float *weights, int width,
                             int height);

// Puts the found samples back where they were.
void put_back(const NonFiniteSamples &found, float *plane);
