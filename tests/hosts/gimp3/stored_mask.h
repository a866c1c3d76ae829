// SPDX-License-Identifier: GPL-3.0-or-later
// GIMP keeps an 8-bit layer mask in linear light. The plug-in weighs it as
// GIMP 2.10's pixel regions hand it over: each stored byte as its perceptual
// byte on the sRGB curve, worked out here apart from babl.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> perceptual_mask_bytes(const std::vector<uint8_t> &stored) {
  std::vector<uint8_t> bytes(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const double linear = stored[i] / 255.0;
    const double level = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    bytes[i] = static_cast<uint8_t>(std::lround(level * 255.0));
  }
  return bytes;
}
