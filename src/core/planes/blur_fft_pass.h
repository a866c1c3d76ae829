// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the blur along lines by FFT convolution in double, each
// output certified to be the direct sum's float, or else recomputed by the
// direct sum in the reference's order: the results stay the reference's
// bit for bit at a cost that hardly grows with the radius.
#pragma once

#include <cstddef>
#include <cstdint>

struct BlurSums;

// How each output was had; recorded for tests.
enum class SampleOutcome : uint8_t { certified, exact_zero, recomputed };

// A pass along rows (line_step = width, pos_step = 1) or along columns
// (line_step = 1, pos_step = width) of width x height planes.
struct LinePass {
  const float *values;
  const float *weights;  // null: every sample weighs 1
  float *out_values;
  float *out_weights;  // null: not wanted
  int lines;
  int length;
  size_t line_step;
  size_t pos_step;
  const double *kernel;  // 2r + 1 taps
  int r;
  bool tile;
  bool fused;
  const double *factors;  // the border factor f at each position
  // Without weights: the reference's weight sum at each position.
  const double *uniform_sums;
  // Every sample of a line has the same weight (the vertical pass of a blur
  // without weights): its weight sums follow from the kernel's.
  bool weights_constant_along_lines;
  // A sample of weight 0 gives value and weight 0 (the vertical pass).
  bool zero_weight_gives_zero;
  // The vector loop that recomputes samples four at a time, or null: one
  // at a time by the reference's scalar loop. Both give the same bits.
  const BlurSums *sums = nullptr;
  // Null, or a plane laid out as the outputs that receives each one's outcome.
  SampleOutcome *outcomes = nullptr;
};

// Spread over core_thread_count() threads; stops between batches of lines
// once core_work_wanted() is false, leaving the rest unwritten.
void blur_pass_fft(const LinePass &pass);

// Samples written by FFT passes since the process started: certified,
// exactly zero by counting, and recomputed by the direct sum.
struct FftBlurCounts {
  uint64_t certified;
  uint64_t exact_zeros;
  uint64_t recomputed;
};
FftBlurCounts fft_blur_counts();
