// SPDX-License-Identifier: GPL-3.0-or-later
// What a PNG or JPEG file says of itself beyond its pixels, as far as its
// result repeats it: OpenImageIO wrote the colour profile, the resolution
// and, for JPEG, the chroma sampling back, and the results stay as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "batch/metadata/jpeg_resolution.h"

struct NativeHeader {
  int channels = 0;   // as handed over: palettes and tRNS expanded
  int bit_depth = 8;  // of the samples handed over: 8 or 16
  std::vector<unsigned char> icc_profile;
  // PNG: the pHYs chunk, pixels per metre.
  bool has_pixels_per_metre = false;
  uint32_t x_pixels_per_metre = 0;
  uint32_t y_pixels_per_metre = 0;
  // JPEG: the resolution and the luma sampling factors, the chroma ones
  // being 1.
  JpegResolution jpeg_resolution;
  int luma_h_sampling = 2;
  int luma_v_sampling = 2;
  // CMYK JPEG: each ink's sampling factors, and what the Adobe marker said
  // (none; or the inks stored as they are, or transformed to YCCK), so
  // that the result is coded as the input was.
  int ink_h_sampling[4] = {1, 1, 1, 1};
  int ink_v_sampling[4] = {1, 1, 1, 1};
  bool adobe_marker = false;
  bool ycck = false;
  bool jfif_marker = false;
};
