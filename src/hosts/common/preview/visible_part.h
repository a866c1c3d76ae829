// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a whole-layer image that a preview widget shows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/operations/layer_image.h"

// Rows x .. x + width - 1 of lines y .. y + height - 1, packed; the rectangle
// is clipped to the image (an empty vector when nothing of it is inside).
// Levels of other precisions are shown as the bytes nearest them, clamped.
std::vector<uint8_t> visible_part(const LayerImage &image, int x, int y, int width, int height);
