// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/level_histogram.h"

#include <cstddef>
#include <cstdint>

#include "core/color/parallel_counts.h"

int level_bin(float level) {
  const double scaled = static_cast<double>(level) * 255.9999;
  // Written so that NaN fails the first test and falls into bin 0.
  if (!(scaled >= 0.0)) return 0;
  if (scaled >= LEVEL_BINS - 1) return LEVEL_BINS - 1;
  return static_cast<int>(scaled);
}

namespace {

// Without weights every pixel adds 1.0: whole numbers, so the bins come out
// as the pixel-by-pixel sums would.
void count_levels(int rows, double *histogram, const float *src, int width) {
  const std::vector<uint64_t> counts =
      count_in_parallel(rows, width, LEVEL_BINS, [&](int first, int end, uint64_t *local) {
        const size_t stop = static_cast<size_t>(end) * width;
        for (size_t i = static_cast<size_t>(first) * width; i < stop; ++i) ++local[level_bin(src[i])];
      });
  for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] = static_cast<double>(counts[k]);
}

}  // namespace

double level_histogram(int rows, double *histogram, const float *src, int width,
                       const float *weights) {
  if (weights) {
    // Weighted sums depend on their order: one pass, pixel by pixel.
    for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] = 0.0;
    for (int y = 0; y < rows; ++y) {
      const size_t row = static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x)
        histogram[level_bin(src[row + x])] += static_cast<double>(weights[row + x]);
    }
  } else {
    count_levels(rows, histogram, src, width);
  }
  return normalise_histogram(histogram);
}

double normalise_histogram(double *histogram) {
  double total = 0.0;
  for (int k = 0; k < LEVEL_BINS; ++k) total += histogram[k];
  for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] /= total;
  return total;
}

void cumulative_sums(const double *histogram, double *sums) {
  sums[0] = histogram[0];
  for (int k = 1; k < LEVEL_BINS; ++k) sums[k] = sums[k - 1] + histogram[k];
}
