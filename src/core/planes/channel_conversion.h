// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between one channel of packed 8-bit pixel rows and a plane.
#pragma once

#include <cstddef>
#include <cstdint>

// dest[y * width + x] = byte(y * row_stride + x * pixel_step + channel_offset) / 255.
void read_channel(int rows, float *dest, int width, const uint8_t *src, size_t row_stride,
                  int pixel_step, int channel_offset);

// Clamps each level to 0..1 (NaN becomes 0) and writes trunc(v * 255.9999),
// which gives every byte value an equal share of 0..1 and returns every byte
// read by read_channel unchanged.
void write_channel(int rows, uint8_t *dest, int channel_offset, int width, size_t row_stride,
                   int pixel_step, const float *src);

// One channel of interleaved float levels into a plane, as they are.
void read_level_channel(int rows, float *dest, int width, const float *src, size_t row_stride, int pixel_step,
                        int channel_offset);

// A plane back into one channel of interleaved float levels; with `clamp`
// each level is clamped to 0..1 (NaN becomes 0) as for bytes, otherwise
// written as it is.
void write_level_channel(int rows, float *dest, int channel_offset, int width, size_t row_stride,
                         int pixel_step, const float *src, bool clamp);
