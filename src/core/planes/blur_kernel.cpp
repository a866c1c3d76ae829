// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/blur_kernel.h"

#include <cmath>

int blur_radius(float sigma) { return static_cast<int>(static_cast<double>(sigma) * 3.0); }

bool blur_sigma_is_valid(float sigma) {
  // Bounded before blur_radius casts: 3 * sigma beyond int's range would
  // overflow the cast (on x86 to INT_MIN, which passed as a small radius).
  return std::isfinite(sigma) && sigma > 0.0f &&
         static_cast<double>(sigma) * 3.0 < MAX_BLUR_RADIUS + 1.0;
}

float max_blur_sigma() {
  // Walk down from the first float whose radius is too large.
  float sigma = static_cast<float>((MAX_BLUR_RADIUS + 1) / 3.0);
  while (blur_radius(sigma) > MAX_BLUR_RADIUS) sigma = std::nextafter(sigma, 0.0f);
  while (blur_radius(std::nextafter(sigma, 1e9f)) <= MAX_BLUR_RADIUS)
    sigma = std::nextafter(sigma, 1e9f);
  return sigma;
}

void make_blur_kernel(int radius, double *kernel, double sigma) {
  double sum = 0.0;
  for (int j = 0; j <= 2 * radius; ++j) {
    const double d = (j - radius) / sigma;
    kernel[j] = std::exp(-(d * d));
    sum += kernel[j];
  }
  for (int j = 0; j <= 2 * radius; ++j) kernel[j] /= sum;
}
