// SPDX-License-Identifier: GPL-3.0-or-later
// Working on a channel's bytes must give what converting it to a plane of
// levels gives, bit for bit.
#include "core/color/byte_levels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/color/level_histogram.h"
#include "core/color/level_table.h"
#include "core/planes/channel_conversion.h"
#include "core/planes/core_threads.h"

namespace {

// Compares the functions that work directly on an image's bytes with the longer way through planes
// of float levels, and asks for equal results, not close ones. The histograms, the byte form of a
// level table and the remapping in place each have a test. photo_bytes and uneven_weights compute
// their data from the index, so repeated calls give the same image.
constexpr int WIDTH = 700, HEIGHT = 300, BPP = 3;

// Uneven over the byte values, with long runs of one value as in a photo.
std::vector<uint8_t> photo_bytes() {
  std::vector<uint8_t> bytes(static_cast<size_t>(WIDTH) * HEIGHT * BPP);
  // The first term stays constant for 97 bytes, the second adds a small ripple of 0 to 12, and the
  // third shifts the three channels by 0, 80 and 160, so that they have different histograms.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>((i / 97 * 31 + (i * i) % 13 + i % BPP * 80) % 256);
  return bytes;
}

// Weights with zeros and magnitudes far apart, so that adding them in another
// order would round differently.
std::vector<float> uneven_weights() {
  std::vector<float> weights(static_cast<size_t>(WIDTH) * HEIGHT);
  for (size_t i = 0; i < weights.size(); ++i)
    weights[i] = i % 11 == 0 ? 0.0f : static_cast<float>((i * 7 % 255) / 255.0) * (i % 5 == 0 ? 1e-6f : 1.0f);
  return weights;
}

TEST(ByteLevelHistograms, EqualTheHistogramsOfTheChannelsLevels) {
  const std::vector<uint8_t> bytes = photo_bytes();
  const std::vector<float> weights = uneven_weights();
  std::vector<float> levels(static_cast<size_t>(WIDTH) * HEIGHT);
  // Sums of floating-point weights depend on the order of adding, so the result must not change
  // with the number of threads. 300 rows do not divide evenly by 7.
  for (int threads : {1, 7}) {
    const ScopedCoreThreadCount thread_count(threads);
    // The null pointer is the unweighted case. The cast gives both list elements one type, which
    // the loop needs.
    for (const float *w : {static_cast<const float *>(nullptr), weights.data()}) {
      ChannelHistograms histograms;
      byte_level_histograms(bytes.data(), WIDTH, HEIGHT, BPP, w, &histograms);
      ASSERT_EQ(histograms.bins.size(), static_cast<size_t>(BPP));
      for (int channel = 0; channel < BPP; ++channel) {
        // The plane's stride counts floats, the image's counts bytes: 700 against 2100.
        read_channel(HEIGHT, levels.data(), WIDTH, bytes.data(), static_cast<size_t>(WIDTH) * BPP, BPP, channel);
        double expected[LEVEL_BINS];
        EXPECT_EQ(level_histogram(HEIGHT, expected, levels.data(), WIDTH, w), histograms.totals[channel]);
        for (int k = 0; k < LEVEL_BINS; ++k)
          ASSERT_EQ(expected[k], histograms.bins[channel][k]) << "bin " << k << ", channel " << channel
                                                         << (w ? ", weighted" : "") << ", " << threads << " threads";
      }
    }
  }
}

TEST(LevelTableBytes, EachByteBecomesWhatItsLevelIsRemappedAndWrittenTo) {
  // Entries below 0, above 1 and between bytes, as a table can hold.
  double table[LEVEL_BINS];
  // The table starts at -20 / 250 = -0.08 and passes 1 from entry 198 on.
  for (int k = 0; k < LEVEL_BINS; ++k) table[k] = (k * 1.37 - 20.0) / 250.0;
  const ByteTable table_bytes = level_table_bytes(table, 100.0);
  for (int b = 0; b < 256; ++b) {
    const uint8_t byte = static_cast<uint8_t>(b);
    float level;
    // The reference is an image of a single pixel: its byte becomes a level, goes through the
    // table and is written back as a byte.
    read_channel(1, &level, 1, &byte, 1, 1, 0);
    remap_levels(&level, &level, 1, table);
    uint8_t expected;
    write_channel(1, &expected, 0, 1, 1, 1, &level);
    ASSERT_EQ(expected, table_bytes[b]) << "byte " << b;
  }
  // Levels out of range must stop at the ends: -0.08 becomes 0, and a level above 1 becomes 255
  // instead of wrapping round.
  EXPECT_EQ(0, table_bytes[0]);
  EXPECT_EQ(255, table_bytes[255]);
}

TEST(RemapBytes, EachChannelThroughItsOwnTable) {
  std::vector<uint8_t> bytes = photo_bytes();
  // The remapping overwrites its input, so the check needs a copy.
  const std::vector<uint8_t> before = bytes;
  std::vector<ByteTable> tables(BPP);
  // The tables keep, invert and halve a byte, so 100 becomes 100, 155 or 50 and a mix-up of
  // channels shows.
  for (int b = 0; b < 256; ++b) {
    tables[0][b] = static_cast<uint8_t>(b);
    tables[1][b] = static_cast<uint8_t>(255 - b);
    tables[2][b] = static_cast<uint8_t>(b / 2);
  }
  {
    const ScopedCoreThreadCount thread_count(7);
    remap_bytes(bytes.data(), WIDTH, HEIGHT, BPP, tables);
  }
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(tables[i % BPP][before[i]], bytes[i]) << "byte " << i;
}

}  // namespace
