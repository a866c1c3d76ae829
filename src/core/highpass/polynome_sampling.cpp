// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_sampling.h"

#include <cstddef>
#include <vector>

#include "core/highpass/channel_blur.h"

namespace {

// Every index a draw can produce; wider than 32768 pixels some are skipped.
std::vector<int> drawable_indices(int size) {
  std::vector<int> indices;
  for (int draw = 0; draw < SAMPLING_DRAW_RANGE; ++draw) {
    const int i = drawn_index(draw, size);
    // drawn_index never falls as the draw rises, so equal indices are adjacent and comparing with
    // the last one is enough: size 4 gives 0, 1, 2.
    if (indices.empty() || indices.back() != i) indices.push_back(i);
  }
  return indices;
}

}  // namespace

bool any_drawable_pixel_valid(const float *blurred_weights, int width, int height) {
  const std::vector<int> columns = drawable_indices(width);
  for (int r : drawable_indices(height)) {
    const float *row = blurred_weights + static_cast<size_t>(r) * width;
    for (int c : columns)
      if (row[c] >= VALID_BLUR_WEIGHT) return true;
  }
  return false;
}

void draw_polynome_samples(const float *blurred, const float *blurred_weights, int width,
                           int height, SamplingGenerator *generator, PolynomeSample *samples,
                           uint32_t count, bool tile) {
  // On 100 columns, column 50 becomes 0.5 as a tile coordinate and 50 / 99 as a normalised one.
  const auto coordinate = tile ? tile_coordinate : normalised_coordinate;
  uint32_t accepted = 0;
  while (accepted < count) {
    // The column takes the first draw and the row the second, and a rejected pixel uses up both;
    // changing this order would change the samples picked.
    const int r1 = draw_sample(generator);
    const int r2 = draw_sample(generator);
    const int c = drawn_index(r1, width);
    const int r = drawn_index(r2, height);
    const size_t at = static_cast<size_t>(r) * width + c;
    const float w = blurred_weights[at];
    if (w < VALID_BLUR_WEIGHT) continue;
    // The cast comes before the multiplication so that the product is formed in double precision.
    samples[accepted++] = PolynomeSample{coordinate(c, width), coordinate(r, height),
                                         static_cast<double>(blurred[at]) * w, static_cast<double>(w)};
  }
}
