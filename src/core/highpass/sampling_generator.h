// SPDX-License-Identifier: GPL-3.0-or-later
// The generator that picks the Polynome samples: a 32-bit linear congruential
// state with 15-bit draws, seeded with 1 and never reseeded, so every plug-in
// process draws the same sequence and results are reproducible.
#pragma once

#include <cstdint>

struct SamplingGenerator {
  uint32_t state = 1;
};

// A number from 0 to 32767.
inline int draw_sample(SamplingGenerator *generator) {
  generator->state = generator->state * 214013u + 2531011u;
  return static_cast<int>((generator->state >> 16) & 0x7FFFu);
}

constexpr int SAMPLING_DRAW_RANGE = 32768;
