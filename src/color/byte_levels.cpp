/*
 * Takes one channel of interleaved bytes through a histogram and a remap, converting to levels
 * once per byte value instead of once per pixel. byte_level_histogram files the bytes under the
 * bins of their levels, level_table_bytes turns a table of levels into one of bytes, and
 * remap_channel_bytes applies that to the pixels in place. Binning and remapping both start from
 * byte_value_levels, so they agree on the level of each byte.
 */
#include "color/byte_levels.h"

#include <atomic>
#include <cstddef>

#include "color/level_histogram.h"
#include "color/level_table.h"
#include "planes/channel_conversion.h"
#include "planes/core_threads.h"

namespace {

constexpr int BYTE_VALUES = 256;

// The level that read_channel gives each byte value.
void byte_value_levels(float *levels) {
  uint8_t bytes[BYTE_VALUES];
  for (int b = 0; b < BYTE_VALUES; ++b) bytes[b] = static_cast<uint8_t>(b);
  read_channel(1, levels, BYTE_VALUES, bytes, BYTE_VALUES, 1, 0);
}

// How often each byte value occurs in the channel. Counts add up exactly in
// any order, so the rows are counted apart on the core's threads.
void count_byte_values(const uint8_t *pixels, int width, int height, int bpp, int channel,
                       uint64_t *counts) {
  std::atomic<uint64_t> totals[BYTE_VALUES];
  for (std::atomic<uint64_t> &t : totals) t.store(0, std::memory_order_relaxed);
  const size_t row_stride = static_cast<size_t>(width) * bpp;
  parallel_rows(height, width, [&](int first, int end) {
    // Each band counts into its own array and adds it to the shared totals once, so threads do not
    // contend for an atomic at every pixel.
    uint64_t local[BYTE_VALUES] = {};
    for (int y = first; y < end; ++y) {
      // The offset picks the channel and steps of bpp stay in it: with bpp 3 and channel 1, pixel
      // 2 is byte 7 of the row.
      const uint8_t *row = pixels + static_cast<size_t>(y) * row_stride + channel;
      for (int x = 0; x < width; ++x) ++local[row[static_cast<size_t>(x) * bpp]];
    }
    for (int b = 0; b < BYTE_VALUES; ++b) totals[b].fetch_add(local[b], std::memory_order_relaxed);
  });
  for (int b = 0; b < BYTE_VALUES; ++b) counts[b] = totals[b].load();
}

}  // namespace

double byte_level_histogram(const uint8_t *pixels, int width, int height, int bpp, int channel,
                            const float *weights, double *histogram) {
  float levels[BYTE_VALUES];
  byte_value_levels(levels);
  int bin_of[BYTE_VALUES];
  for (int b = 0; b < BYTE_VALUES; ++b) bin_of[b] = level_bin(levels[b]);

  for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] = 0.0;
  if (weights) {
    // Weighted sums depend on their order: one pass, pixel by pixel.
    const size_t count = static_cast<size_t>(width) * height;
    const uint8_t *byte = pixels + channel;
    for (size_t i = 0; i < count; ++i, byte += bpp)
      histogram[bin_of[*byte]] += static_cast<double>(weights[i]);
  } else {
    uint64_t counts[BYTE_VALUES], bins[LEVEL_BINS] = {};
    count_byte_values(pixels, width, height, bpp, channel, counts);
    // Several byte values can share a bin, so their counts are added, still as exact integers.
    for (int b = 0; b < BYTE_VALUES; ++b) bins[bin_of[b]] += counts[b];
    for (int k = 0; k < LEVEL_BINS; ++k) histogram[k] = static_cast<double>(bins[k]);
  }
  return normalise_histogram(histogram);
}

void level_table_bytes(const double *table, uint8_t *table_bytes) {
  float levels[BYTE_VALUES];
  byte_value_levels(levels);
  remap_levels(levels, levels, BYTE_VALUES, table);
  write_channel(1, table_bytes, 0, BYTE_VALUES, BYTE_VALUES, 1, levels);
}

void remap_channel_bytes(uint8_t *pixels, int width, int height, int bpp, int channel,
                         const uint8_t *table_bytes) {
  const size_t row_stride = static_cast<size_t>(width) * bpp;
  parallel_rows(height, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t *row = pixels + static_cast<size_t>(y) * row_stride + channel;
      for (int x = 0; x < width; ++x) {
        uint8_t &byte = row[static_cast<size_t>(x) * bpp];
        // The old byte is the index of the new one, so the histogram must be taken before this
        // runs, and a second run would remap the remapped values.
        byte = table_bytes[byte];
      }
    }
  });
}
