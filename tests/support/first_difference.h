// SPDX-License-Identifier: GPL-3.0-or-later
// Where two results first differ, for failure messages: empty when equal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Interleaved bytes of `bpp` channels per pixel, rows of `width` pixels.
std::string first_difference(const std::vector<uint8_t> &expected, const std::vector<uint8_t> &actual, int width,
                             int bpp);

// Planes of floats, compared bit for bit; `what` names them in the message.
std::string first_difference(const char *what, const std::vector<float> &expected, const std::vector<float> &actual,
                             int width);
