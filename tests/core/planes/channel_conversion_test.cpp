// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/channel_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(ChannelConversion, ReadsEndpointsExactly) {
  const uint8_t bytes[] = {0, 255};
  float plane[2];
  read_channel(1, plane, 2, bytes, 2, 1, 0);
  EXPECT_EQ(plane[0], 0.0f);
  EXPECT_EQ(plane[1], 1.0f);
}

// A byte b is read as b / 255 and written as the whole part of level * 255.9999, so it comes back
// as b plus a fraction below 1: 128 gives about 128.50 and stays 128. Truncation needs that
// margin, because a level a hair under its byte would otherwise drop to the byte below.
TEST(ChannelConversion, EveryByteSurvivesTheRoundTrip) {
  std::vector<uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  std::vector<float> plane(256);
  read_channel(16, plane.data(), 16, bytes.data(), 16, 1, 0);
  std::vector<uint8_t> back(256, 0xAA);
  write_channel(16, back.data(), 0, 16, 16, 1, plane.data());
  EXPECT_EQ(back, bytes);
}

struct WriteCase {
  float level;
  uint8_t byte;
};

TEST(ChannelConversion, WriteClampsAndTruncates) {
  const WriteCase cases[] = {
      {1.0f, 255},
      {0.5f, 127},  // 0.5 * 255.9999 = 127.99995
      {-0.2f, 0},
      {1.7f, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::infinity(), 255},
      {0.0039f, 0},  // just below 1/256: still byte 0, not rounded up
      {0.0040f, 1},
      {0.998f, 255},  // the top byte owns 255/256 .. 1, not just 1
  };
  for (const WriteCase &c : cases) {
    // The start value is no case's expected byte, so a write that leaves the pixel alone fails
    // too.
    uint8_t byte = 0x5A;
    write_channel(1, &byte, 0, 1, 1, 1, &c.level);
    EXPECT_EQ(byte, c.byte) << "level " << c.level;
  }
}

TEST(ChannelConversion, AlphaOfRgbaTouchesOnlyAlphaBytes) {
  // Two rows of 3 RGBA pixels, each row padded to 14 bytes.
  const size_t stride = 14;
  std::vector<uint8_t> buffer(2 * stride);
  // The values 1 to 28 never repeat, so a read from a wrong offset gives a wrong level.
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i + 1);

  float alpha[6];
  read_channel(2, alpha, 3, buffer.data(), stride, 4, 3);
  // Pixel x of row y has its alpha at y * 14 + x * 4 + 3; the last is 14 + 8 + 3 = 25.
  const int alpha_at[6] = {3, 7, 11, 17, 21, 25};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(alpha[i], (alpha_at[i] + 1) / 255.0f) << i;

  const float written[6] = {0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.5f};
  // Starting from a full copy makes the final comparison cover the colour bytes and the two
  // padding bytes of each row.
  std::vector<uint8_t> expected = buffer;
  const uint8_t written_bytes[6] = {0, 255, 127, 255, 0, 127};
  for (int i = 0; i < 6; ++i) expected[alpha_at[i]] = written_bytes[i];
  write_channel(2, buffer.data(), 3, 3, stride, 4, written);
  EXPECT_EQ(buffer, expected);
}

}  // namespace
