// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit samples to float levels and back, converted here: OpenImageIO's
// own conversion to and from float cost more than the PNG decoding itself.
#pragma once

#include <cstdint>
#include <vector>

#include "core/operations/layer_image.h"

// v / 65535, as the levels of a 16-bit layer.
void levels_from_uint16(const std::vector<uint16_t> &samples, float *levels);

// Levels clamped to 0..1 and rounded; NaN becomes 0.
std::vector<uint16_t> uint16_from_levels(const LayerImage &pixels);
