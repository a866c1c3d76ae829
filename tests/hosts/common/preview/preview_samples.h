// SPDX-License-Identifier: GPL-3.0-or-later
// The layer, template and keys the preview's tests compute with, and what a
// plug-in call gives for them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/operations/layer_image.h"
#include "hosts/common/preview/preview_key.h"

namespace preview_test {

constexpr int WIDTH = 64, HEIGHT = 48, RGB = 3;
constexpr int32_t TEMPLATE = 5, TEMPLATE_MASK = -1;

// An RGB image of noise over a ramp; seed 1 is the layer, 2 the template.
LayerImage pattern(uint32_t seed);

std::vector<uint8_t> bytes_of(const LayerImage &image);

// `method` at `sigma` (both sigmas, the colour blur's too) with the template above.
PreviewKey key_of(int32_t method, float sigma);

// What a plug-in call with the key's settings writes into the layer, the
// template made with `template_seed`.
std::vector<uint8_t> operation_result(const PreviewKey &key, uint32_t template_seed = 2);

}  // namespace preview_test
