// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/non_finite_samples.h"

#include <atomic>
#include <cmath>

#include "core/planes/core_threads.h"

// Records a plane's NaN and infinite samples, blanks them out with weight 0 for the work in
// between, and writes them back by index. The record must be taken before set_aside overwrites the
// samples, and the plane must keep its size until put_back, as the indices count through its rows.
NonFiniteSamples find_non_finite(const float *plane, int width, int height) {
  NonFiniteSamples found;
  // Most planes hold none: a parallel look first, the list only when needed.
  std::atomic<bool> any{false};
  // Each range gathers into a local flag, so the shared atomic is written once per range at most.
  parallel_rows(height, width, [&](int first, int end) {
    const size_t stop = static_cast<size_t>(end) * width;
    bool seen = false;
    for (size_t i = static_cast<size_t>(first) * width; i < stop; ++i) seen |= !std::isfinite(plane[i]);
    if (seen) any.store(true, std::memory_order_relaxed);
  });
  if (!any.load()) return found;
  const size_t count = static_cast<size_t>(width) * height;
  // One thread scans in order, which keeps the indices ascending.
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(plane[i])) {
      found.at.push_back(i);
      found.values.push_back(plane[i]);
    }
  }
  return found;
}

// The weights are copied first, so the caller's own stay as they were.
std::vector<float> set_aside(const NonFiniteSamples &found, float *plane, const float *weights, int width,
                             int height) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<float> kept = weights ? std::vector<float>(weights, weights + count) : std::vector<float>(count, 1.0f);
  for (size_t i : found.at) {
    plane[i] = 0.0f;
    kept[i] = 0.0f;
  }
  return kept;
}

void put_back(const NonFiniteSamples &found, float *plane) {
  for (size_t k = 0; k < found.at.size(); ++k) plane[found.at[k]] = found.values[k];
}
