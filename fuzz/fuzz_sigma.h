// SPDX-License-Identifier: GPL-3.0-or-later
// Sigmas drawn where the blur's limits are: any float at all, the floats
// next to the largest accepted sigma, the accepted range a little beyond both
// ends, and the small sigmas whose kernels are a few taps wide.
#pragma once

#include <cstring>

#include "core/planes/blur_kernel.h"
#include "fuzz_input.h"

inline float fuzz_sigma(FuzzInput &in) {
  switch (in.byte() % 4) {
    case 0:
      return in.raw_float();
    case 1: {
      const float limit = max_blur_sigma();
      uint32_t bits;
      std::memcpy(&bits, &limit, sizeof bits);
      bits += static_cast<uint32_t>(static_cast<int8_t>(in.byte()));
      float sigma;
      std::memcpy(&sigma, &bits, sizeof sigma);
      return sigma;
    }
    case 2:
      return in.u16() / 65535.0f * 140.0f - 5.0f;
    default:
      return in.u16() / 65535.0f * 4.0f;
  }
}
