// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/sample_levels.h"

void levels_from_uint16(const std::vector<uint16_t> &samples, float *levels) {
  // The division in double, as GIMP hands a 16-bit layer's levels over:
  // multiplying by the float 1/65535 is one float step off for 512 values.
  for (size_t i = 0; i < samples.size(); ++i) levels[i] = static_cast<float>(samples[i] / 65535.0);
}

std::vector<uint16_t> uint16_from_levels(const LayerImage &pixels) {
  std::vector<uint16_t> samples(pixels.sample_count());
  const float *levels = pixels.levels.get();
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = levels[i] > 0.0f ? (levels[i] < 1.0f ? levels[i] : 1.0f) : 0.0f;  // NaN becomes 0
    samples[i] = static_cast<uint16_t>(v * 65535.0f + 0.5f);
  }
  return samples;
}
