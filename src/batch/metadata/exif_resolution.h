// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution tags of an EXIF block's first directory (the image's; the
// thumbnail's, in the second, do not count), which OpenImageIO took for a
// JPEG's resolution where JFIF gives no unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct ExifResolution {
  std::optional<float> x, y;       // XResolution, YResolution
  std::optional<uint16_t> unit;    // ResolutionUnit, as stored
};

// Reads the block after "Exif\0\0" (the TIFF header on). False where it is
// cut short, or holds a resolution tag twice or of another type or count:
// blocks whose reading by OpenImageIO is not known.
bool read_exif_resolution(const unsigned char *tiff, size_t size, ExifResolution *resolution);
