/*
 * Converts one channel of interleaved 8-bit pixels to a packed float plane in 0 to 1 and back,
 * with row_stride counted in bytes and plane rows exactly width floats apart.
 */
#include "planes/channel_conversion.h"

void read_channel(int rows, float *dest, int width, const uint8_t *src, size_t row_stride,
                  int pixel_step, int channel_offset) {
  for (int y = 0; y < rows; ++y) {
    const uint8_t *row = src + static_cast<size_t>(y) * row_stride + channel_offset;
    float *out = dest + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = static_cast<float>(row[static_cast<size_t>(x) * pixel_step] / 255.0);
  }
}

void write_channel(int rows, uint8_t *dest, int channel_offset, int width, size_t row_stride,
                   int pixel_step, const float *src) {
  for (int y = 0; y < rows; ++y) {
    uint8_t *row = dest + static_cast<size_t>(y) * row_stride + channel_offset;
    const float *in = src + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      float v = in[x];
      // Written so that NaN fails both tests and falls to 0.
      if (!(v >= 0.0f)) v = 0.0f;
      if (v > 1.0f) v = 1.0f;
      // The cast truncates: 1.0 gives 255.9999 and so 255, where a factor of 256 would not fit the
      // byte. Bytes read by read_channel come back unchanged, as 128 / 255 * 255.9999 is about
      // 128.5.
      row[static_cast<size_t>(x) * pixel_step] = static_cast<uint8_t>(v * 255.9999);
    }
  }
}
