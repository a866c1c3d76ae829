// SPDX-License-Identifier: GPL-3.0-or-later
// A JPEG's resolution as OpenImageIO held it between reading and writing
// (its XResolution, YResolution, PixelAspectRatio and ResolutionUnit), and
// the JFIF density and EXIF block it wrote from that: the results carry
// them byte for byte as they did.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct jpeg_decompress_struct;

struct JpegResolution {
  int jfif_unit = 0;  // 1 inch, 2 cm: JFIF's; else the resolution has no unit
  std::optional<float> x, y, aspect;
  std::optional<uint16_t> exif_unit;  // EXIF's, kept only without a resolution
};

struct JfifDensity {
  int unit = 0;
  int x = 1, y = 1;
};

// From the JFIF header, else the EXIF block's first directory (markers
// saved). Empty for the inputs left to OpenImageIO: an EXIF block not
// read here, resolution in XMP, values its conversions overflow on.
std::optional<JpegResolution> read_jpeg_resolution(const jpeg_decompress_struct &d);

JfifDensity jfif_density(const JpegResolution &resolution);

// The whole APP1 payload, "Exif\0\0" first.
std::vector<unsigned char> openimageio_exif(const JpegResolution &resolution);
