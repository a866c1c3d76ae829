// SPDX-License-Identifier: GPL-3.0-or-later
// Random samples of the blurred channel for the polynome fit.
#pragma once

#include <cstdint>

#include "core/highpass/polynome_model.h"
#include "core/highpass/sampling_generator.h"

// i / (size - 1); a layer one pixel across uses the coordinate 0.
inline double normalised_coordinate(int i, int size) {
  return size > 1 ? i / static_cast<double>(size - 1) : 0.0;
}

// i / size: the coordinate on a tile, whose period is 1.
inline double tile_coordinate(int i, int size) { return i / static_cast<double>(size); }

// The column (or row) a 15-bit draw lands on: floor(draw * (size - 1) / 32768),
// so the last column and row are never drawn.
inline int drawn_index(int draw, int size) {
  return static_cast<int>(draw * (1.0 / SAMPLING_DRAW_RANGE) * (size - 1));
}

// Whether any pixel that the draws can reach is valid; when none is, the
// sampling loop could never end.
bool any_drawable_pixel_valid(const float *blurred_weights, int width, int height);

// Draws until `count` valid pixels are accepted (duplicates count again).
// At least one drawable pixel must be valid. The samples' coordinates are
// normalised ones, or with `tile` tile coordinates.
void draw_polynome_samples(const float *blurred, const float *blurred_weights, int width,
                           int height, SamplingGenerator *generator, PolynomeSample *samples,
                           uint32_t count, bool tile = false);
