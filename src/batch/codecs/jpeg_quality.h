// SPDX-License-Identifier: GPL-3.0-or-later
// What a JPEG file's markers say, read with libjpeg alone (no pixel is
// decoded): its size for the memory estimate, and the IJG quality whose
// luminance table is nearest its own, so that a result is written as
// finely as its input was.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

struct JpegMarkers {
  int width = 0;
  int height = 0;
  int components = 0;
  int quality = 0;  // 0 when no table was found
};

std::optional<JpegMarkers> read_jpeg_markers(const std::string &path);

// The same from a file already open, read on from where it stands.
std::optional<JpegMarkers> read_jpeg_markers(FILE *file);

std::optional<int> estimate_jpeg_quality(const std::string &path);
