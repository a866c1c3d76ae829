// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/visible_part.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Cuts a rectangle out of a whole-layer image into packed bytes: it is clipped first, then each
// line is copied as it is or, for float levels, scaled to 0..255.
std::vector<uint8_t> visible_part(const LayerImage &image, int x, int y, int width, int height) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // For an image 100 wide, x = 90 and width = 30 leave columns 90 to 99, so a packed line is
  // shorter than the width asked for.
  const int x1 = std::min(image.width, x + width), y1 = std::min(image.height, y + height);
  if (x1 <= x0 || y1 <= y0) return std::vector<uint8_t>();
  const size_t line = static_cast<size_t>(x1 - x0) * image.channels;
  const size_t stride = static_cast<size_t>(image.width) * image.channels;
  std::vector<uint8_t> part(line * (y1 - y0));
  for (int row = y0; row < y1; ++row) {
    const size_t from = row * stride + static_cast<size_t>(x0) * image.channels;
    uint8_t *to = part.data() + (row - y0) * line;
    if (image.type == SampleType::BYTES) {
      std::memcpy(to, image.bytes.get() + from, line);
      continue;
    }
    for (size_t i = 0; i < line; ++i) {
      const float level = image.levels[from + i];
      // The comparison also sends a NaN to 0; a level of 0.5 becomes 127.5 and rounds to 128.
      to[i] = static_cast<uint8_t>(std::lround(level > 0.0f ? std::min(level, 1.0f) * 255.0f : 0.0f));
    }
  }
  return part;
}
