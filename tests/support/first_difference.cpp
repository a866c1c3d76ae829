// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_difference.h"

#include <cstdio>
#include <cstring>
#include <sstream>

std::string first_difference(const std::vector<uint8_t> &expected, const std::vector<uint8_t> &actual, int width,
                             int bpp) {
  // Comes first, as the loop indexes both vectors by the length of `expected`.
  if (expected.size() != actual.size())
    return "sizes differ: expected " + std::to_string(expected.size()) + " bytes, got " +
           std::to_string(actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    // With 3 channels and a width of 40, byte 137 is in pixel 45: x 5, y 1, channel 2.
    const size_t pixel = i / bpp;
    std::ostringstream s;
    s << "first difference at x " << pixel % width << ", y " << pixel / width << ", channel " << i % bpp
      << ": expected " << int(expected[i]) << ", got " << int(actual[i]);
    return s.str();
  }
  return "";
}

std::string first_difference(const char *what, const std::vector<float> &expected, const std::vector<float> &actual,
                             int width) {
  if (expected.size() != actual.size())
    return std::string(what) + ": sizes differ: " + std::to_string(expected.size()) + " and " +
           std::to_string(actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Comparing bits makes equal NaNs match and tells 0.0 from -0.0, which == would do the other
    // way round.
    if (std::memcmp(&expected[i], &actual[i], sizeof(float)) == 0) continue;
    char text[160];
    // %a shows the exact value in hexadecimal, and nine significant digits are enough to tell any
    // two floats apart.
    std::snprintf(text, sizeof text, "%s differ first at x %d, y %d: reference %a (%.9g), fast %a (%.9g)", what,
                  static_cast<int>(i % width), static_cast<int>(i / width), expected[i], expected[i], actual[i],
                  actual[i]);
    return text;
  }
  return "";
}
