// What a PNG or JPEG file says of itself beyond its pixels, as far as its
// result repeats it: OpenImageIO wrote the colour profile, the resolution
// and, for JPEG, the chroma sampling back, and the results stay as they were.
#pragma once

#include <cstdint>
#include <vector>

struct NativeHeader {
  int channels = 0;   // as handed over: palettes and tRNS expanded
  int bit_depth = 8;  // of the samples handed over: 8 or 16
  std::vector<unsigned char> icc_profile;
  // PNG: the pHYs chunk, pixels per metre.
  bool has_pixels_per_metre = false;
  uint32_t x_pixels_per_metre = 0;
  uint32_t y_pixels_per_metre = 0;
  // JPEG: the JFIF density (unit 1 inch, 2 cm; 0 none) and the luma
  // sampling factors, the chroma ones being 1.
  int density_unit = 0;
  int x_density = 1;
  int y_density = 1;
  int luma_h_sampling = 2;
  int luma_v_sampling = 2;
};
