// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_layer.h"

#include <cmath>
#include <cstddef>

#include "core/planes/channel_conversion.h"

// Builds repeatable synthetic input from pixel coordinates and a fixed-seed generator: interleaved
// bytes, a soft-edged mask, and a float plane that bench_plane reads out of a one-byte-per-pixel
// bench_layer, all row by row.
std::vector<uint8_t> bench_layer(int width, int height, int bpp) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bpp);
  uint32_t state = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double light = 0.35 + 0.3 * x / width + 0.2 * std::sin(3.0 * y / height);
      for (int k = 0; k < bpp; ++k) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly; grain
        // spans -0.1 to 0.1.
        const double grain = ((state >> 24) / 255.0 - 0.5) * 0.2;
        const double v = light * (0.9 + 0.05 * k) + grain;
        pixels[(static_cast<size_t>(y) * width + x) * bpp + k] =
            static_cast<uint8_t>(std::fmin(255.0, std::fmax(0.0, v * 255.0)));
      }
    }
  return pixels;
}

std::vector<float> bench_mask(int width, int height) {
  std::vector<float> mask(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x - 0.6 * width) / width, dy = (y - 0.4 * height) / height;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Zero within 0.2 of the centre, then a ramp that reaches 1 at d = 0.325; d = 0.25 gives
      // 0.4.
      mask[static_cast<size_t>(y) * width + x] =
          d < 0.2 ? 0.0f : static_cast<float>(std::fmin(1.0, (d - 0.2) * 8.0));
    }
  return mask;
}

std::vector<float> bench_plane(int width, int height) {
  const std::vector<uint8_t> pixels = bench_layer(width, height, 1);
  std::vector<float> plane(pixels.size());
  read_channel(height, plane.data(), width, pixels.data(), static_cast<size_t>(width), 1, 0);
  return plane;
}
