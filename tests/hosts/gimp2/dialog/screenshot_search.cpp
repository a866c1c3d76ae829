// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenshot_search.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs ImageMagick twice through popen, first for the picture's size and then for its raw 8-bit
// RGB bytes, and tries the wanted block at every position until all its rows match. When a tool
// gives no usable output, the size or length check fails and the answer is false.
std::vector<uint8_t> output_of(const std::string &command) {
  std::vector<uint8_t> out;
  if (std::FILE *pipe = popen(command.c_str(), "r")) {
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + n);
    pclose(pipe);
  }
  return out;
}

}  // namespace

bool screenshot_contains(const std::string &png, const std::vector<uint8_t> &block, int width, int height) {
  const std::vector<uint8_t> size = output_of("identify -format '%w %h' '" + png + "'");
  int shot_width = 0, shot_height = 0;
  if (std::sscanf(std::string(size.begin(), size.end()).c_str(), "%d %d", &shot_width, &shot_height) != 2)
    return false;
  const std::vector<uint8_t> shot = output_of("convert '" + png + "' -depth 8 rgb:-");
  // Three bytes a pixel without padding: a 10 x 4 picture must give 120 bytes. The offsets
  // computed below rely on it.
  if (shot.size() != static_cast<size_t>(shot_width) * shot_height * 3) return false;
  const size_t line = static_cast<size_t>(width) * 3;
  for (int y = 0; y + height <= shot_height; ++y)
    for (int x = 0; x + width <= shot_width; ++x) {
      int row = 0;
      for (; row < height; ++row)
        if (std::memcmp(&shot[(static_cast<size_t>(y + row) * shot_width + x) * 3], &block[row * line], line) != 0)
          break;
      if (row == height) return true;
    }
  return false;
}
