// SPDX-License-Identifier: GPL-3.0-or-later
// The template's level histograms as the text of a GEGL property, so that
// pellisand:color-match keeps them through GIMP's filter settings and the
// XCF: "pellisand-histograms-1:CHANNELS:BASE64", the base64 holding, for
// each channel, its total weight and then its 256 bins as little-endian
// IEEE-754 doubles, every bit as measured.
#pragma once

#include <string>

#include "core/color/level_histogram.h"

// 1 to 4 channels, each with its 256 bins.
std::string histograms_to_text(const ChannelHistograms &histograms);

// False, `histograms` untouched, for text of another version, another shape
// or no base64.
bool histograms_from_text(const std::string &text, ChannelHistograms *histograms);
