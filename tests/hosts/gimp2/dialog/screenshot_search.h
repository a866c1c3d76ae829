// SPDX-License-Identifier: GPL-3.0-or-later
// Finds a layer's pixels in a screenshot of the dialog: the preview shows
// them 1:1, so the exact bytes must appear as a block somewhere in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether the RGB `block` (width x height) appears pixel for pixel in the
// PNG `png` (read through ImageMagick's convert).
bool screenshot_contains(const std::string &png, const std::vector<uint8_t> &block, int width, int height);
