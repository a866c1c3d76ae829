// SPDX-License-Identifier: GPL-3.0-or-later
// How the levels of one channel are distributed: 256 equal bins, each pixel
// counting with its mask weight, scaled so that the bins add up to 1.
#pragma once

#include <array>
#include <vector>

constexpr int LEVEL_BINS = 256;

using LevelBins = std::array<double, LEVEL_BINS>;

// The histogram of each channel of an image, with the total weight each was
// divided by.
struct ChannelHistograms {
  std::vector<LevelBins> bins;
  std::vector<double> totals;
};

// trunc(level * 255.9999): the factor write_channel quantises with, so the
// level read from byte b falls into bin b. Levels outside 0..1 (and NaN) are
// clamped into bin 0 or 255 rather than indexing outside the bins.
int level_bin(float level);

// Fills histogram[0..255] from the width x rows plane `src`, each pixel
// counting with its value in `weights` (or 1 when `weights` is null), and
// returns the total weight it divided by. When that total is 0 the bins are
// not numbers and the histogram says nothing about the channel.
double level_histogram(int rows, double *histogram, const float *src, int width,
                       const float *weights);

// Divides the bins by their total, added in bin order, and returns the total.
double normalise_histogram(double *histogram);

// sums[k] = histogram[0] + ... + histogram[k], added in bin order. Matching
// compares these sums for exact equality, so the order is part of the result.
void cumulative_sums(const double *histogram, double *sums);
