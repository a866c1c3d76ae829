// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/byte_levels.h"

#include <cstddef>

#include "core/color/level_table.h"
#include "core/color/parallel_counts.h"
#include "core/planes/channel_conversion.h"
#include "core/planes/core_threads.h"
#include "core/planes/strength_blend.h"

namespace {

constexpr int BYTE_VALUES = 256;

// The level that read_channel gives each byte value.
void byte_value_levels(float *levels) {
  // The 256 values are laid out as a single row of one-channel pixels, so read_channel itself
  // defines the levels and they cannot drift from those of a converted plane.
  uint8_t bytes[BYTE_VALUES];
  for (int b = 0; b < BYTE_VALUES; ++b) bytes[b] = static_cast<uint8_t>(b);
  read_channel(1, levels, BYTE_VALUES, bytes, BYTE_VALUES, 1, 0);
}

// counts[c * 256 + b]: how often channel c holds byte b.
std::vector<uint64_t> count_byte_values(const uint8_t *pixels, int width, int height, int bpp) {
  const size_t row_bytes = static_cast<size_t>(width) * bpp;
  // Every band gets a counts array of bpp blocks of 256 entries. With bpp 3, byte 10 of channel 2
  // is counted at 2 * 256 + 10 = 522.
  return count_in_parallel(height, width, static_cast<size_t>(bpp) * BYTE_VALUES,
                           [&](int first, int end, uint64_t *counts) {
                             for (int y = first; y < end; ++y) {
                               const uint8_t *row = pixels + static_cast<size_t>(y) * row_bytes;
                               for (size_t i = 0; i < row_bytes; i += bpp)
                                 for (int c = 0; c < bpp; ++c) ++counts[c * BYTE_VALUES + row[i + c]];
                             }
                           });
}

}  // namespace

void byte_level_histograms(const uint8_t *pixels, int width, int height, int bpp,
                           const float *weights, ChannelHistograms *histograms) {
  float levels[BYTE_VALUES];
  byte_value_levels(levels);
  int bin_of[BYTE_VALUES];
  // Binning each byte value once here replaces a level conversion per sample in both branches
  // below.
  for (int b = 0; b < BYTE_VALUES; ++b) bin_of[b] = level_bin(levels[b]);

  std::vector<LevelBins> &bins = histograms->bins;
  // assign also clears what an earlier use of the same object left behind, which matters as the
  // weighted branch adds to the bins.
  bins.assign(static_cast<size_t>(bpp), LevelBins{});
  histograms->totals.assign(static_cast<size_t>(bpp), 0.0);
  if (weights) {
    // Weighted sums depend on their order: one pass, pixel by pixel, each
    // channel's bins in pixel order.
    const size_t count = static_cast<size_t>(width) * height;
    const uint8_t *pixel = pixels;
    for (size_t i = 0; i < count; ++i, pixel += bpp) {
      const double w = static_cast<double>(weights[i]);
      for (int c = 0; c < bpp; ++c) bins[c][bin_of[pixel[c]]] += w;
    }
  } else {
    const std::vector<uint64_t> counts = count_byte_values(pixels, width, height, bpp);
    for (int c = 0; c < bpp; ++c) {
      uint64_t bin_counts[LEVEL_BINS] = {};
      // Byte values that share a bin are summed as integers, and only the finished sums become
      // doubles.
      for (int b = 0; b < BYTE_VALUES; ++b) bin_counts[bin_of[b]] += counts[c * BYTE_VALUES + b];
      for (int k = 0; k < LEVEL_BINS; ++k) bins[c][k] = static_cast<double>(bin_counts[k]);
    }
  }
  // The bins hold raw sums up to this point; the weight they summed to is kept in totals, as it
  // can no longer be read from the scaled bins.
  for (int c = 0; c < bpp; ++c) histograms->totals[c] = normalise_histogram(bins[c].data());
}

ByteTable level_table_bytes(const double *table, double strength) {
  float levels[BYTE_VALUES];
  byte_value_levels(levels);
  if (full_strength(strength)) {
    remap_levels(levels, levels, BYTE_VALUES, table);
  } else {
    // The blend happens on levels, before the rounding to bytes. At strength 25, a level of 0.2
    // whose table entry is 0.6 becomes 0.75 * 0.2 + 0.25 * 0.6 = 0.3.
    for (float &level : levels)
      level = static_cast<float>(blend_by_strength(level, table[level_bin(level)], strength));
  }
  ByteTable bytes;
  write_channel(1, bytes.data(), 0, BYTE_VALUES, BYTE_VALUES, 1, levels);
  return bytes;
}

void remap_bytes(uint8_t *pixels, int width, int height, int bpp, const std::vector<ByteTable> &tables) {
  const size_t row_bytes = static_cast<size_t>(width) * bpp;
  parallel_rows(height, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t *row = pixels + static_cast<size_t>(y) * row_bytes;
      // tables needs at least bpp entries, one for each channel. The bytes are replaced in place,
      // so histograms of the old pixels must be taken beforehand.
      for (size_t i = 0; i < row_bytes; i += bpp)
        for (int c = 0; c < bpp; ++c) row[i + c] = tables[c][row[i + c]];
    }
  });
}
