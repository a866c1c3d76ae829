/*
 * Sorts levels into bins, scales the bins to shares of the total weight and adds them up into
 * running sums.
 */
#include "color/level_histogram.h"

#include <cstddef>

int level_bin(float level) {
  const double scaled = static_cast<double>(level) * 255.9999;
  // Written so that NaN fails the first test and falls into bin 0.
  if (!(scaled >= 0.0)) return 0;
  // Tested before the cast, because converting infinity or a huge value to int is undefined. Level
  // 0.5 scales to 127.99995 and lands in bin 127.
  if (scaled >= LEVEL_BINS - 1) return LEVEL_BINS - 1;
  return static_cast<int>(scaled);
}

double level_histogram(int rows, double *histogram, const float *src, int width,
                       const float *weights) {
  for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] = 0.0;
  for (int y = 0; y < rows; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const double weight = weights ? static_cast<double>(weights[row + x]) : 1.0;
      histogram[level_bin(src[row + x])] += weight;
    }
  }
  double total = 0.0;
  for (int k = 0; k < LEVEL_BINS; ++k) total += histogram[k];
  // A total of 0 makes every bin NaN, so callers must check the returned total first.
  for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] /= total;
  return total;
}

void cumulative_sums(const double *histogram, double *sums) {
  sums[0] = histogram[0];
  for (int k = 1; k < LEVEL_BINS; ++k) sums[k] = sums[k - 1] + histogram[k];
}
