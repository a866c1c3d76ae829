// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/channel_conversion.h"

#include "core/planes/core_threads.h"

namespace {

// byte / 255 in double precision, rounded to float, for every byte value.
struct LevelOfEveryByte {
  float level[256];
  LevelOfEveryByte() {
    for (int b = 0; b < 256; ++b) level[b] = static_cast<float>(b / 255.0);
  }
};

// Built on the first call and then shared; the language makes that construction happen once even
// if several threads arrive together.
const LevelOfEveryByte &level_of_every_byte() {
  static const LevelOfEveryByte table;
  return table;
}

}  // namespace

void read_channel(int rows, float *dest, int width, const uint8_t *src, size_t row_stride,
                  int pixel_step, int channel_offset) {
  // Looked up before the rows are spread over threads, so the tasks only read a finished table.
  const LevelOfEveryByte &table = level_of_every_byte();
  parallel_rows(rows, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t *row = src + static_cast<size_t>(y) * row_stride + channel_offset;
      // Widened before the multiplication: y * width in int would overflow beyond 2^31 - 1
      // samples.
      float *out = dest + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) out[x] = table.level[row[static_cast<size_t>(x) * pixel_step]];
    }
  });
}

void write_channel(int rows, uint8_t *dest, int channel_offset, int width, size_t row_stride,
                   int pixel_step, const float *src) {
  // Tasks get separate row ranges, and each writes just this channel's byte of a pixel, so the
  // other channels keep theirs.
  parallel_rows(rows, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t *row = dest + static_cast<size_t>(y) * row_stride + channel_offset;
      const float *in = src + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        float v = in[x];
        // Written so that NaN fails both tests and falls to 0.
        if (!(v >= 0.0f)) v = 0.0f;
        if (v > 1.0f) v = 1.0f;
        // Truncation needs a factor just under 256: 1.0 gives 255.9999 and so 255, where 256 would
        // not fit a byte. Byte 128, read as about 0.50196, becomes about 128.5 and truncates back
        // to 128.
        row[static_cast<size_t>(x) * pixel_step] = static_cast<uint8_t>(v * 255.9999);
      }
    }
  });
}

void read_level_channel(int rows, float *dest, int width, const float *src, size_t row_stride, int pixel_step,
                        int channel_offset) {
  parallel_rows(rows, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      // The pointer is to float, so row_stride, pixel_step and channel_offset count floats here,
      // not bytes as in read_channel.
      const float *row = src + static_cast<size_t>(y) * row_stride + channel_offset;
      float *out = dest + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) out[x] = row[static_cast<size_t>(x) * pixel_step];
    }
  });
}

void write_level_channel(int rows, float *dest, int channel_offset, int width, size_t row_stride,
                         int pixel_step, const float *src, bool clamp) {
  parallel_rows(rows, width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      float *row = dest + static_cast<size_t>(y) * row_stride + channel_offset;
      const float *in = src + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        float v = in[x];
        // Without clamp, NaN and levels outside 0..1 reach dest unchanged.
        if (clamp) {
          if (!(v >= 0.0f)) v = 0.0f;
          if (v > 1.0f) v = 1.0f;
        }
        row[static_cast<size_t>(x) * pixel_step] = v;
      }
    }
  });
}
