// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF, IPTC, XMP and the comment of a JPEG, TIFF or WebP file, carried
// by Exiv2 from the input onto the encoded result. OpenImageIO alone loses
// or rewrites them (XMP dropped, IPTC repeated, EXIF colour space reset).
#pragma once

#include <string>
#include <vector>

#include "core/planes/core_status.h"

// Replaces whatever EXIF, IPTC, XMP and comment `encoded` (a whole file in
// memory) holds with those of the file at `source`: the XMP packet byte
// for byte, EXIF and IPTC as Exiv2 encodes their values. The image data
// and the colour profile of `encoded` stay. Any Exiv2 error fails, with
// its reason.
CoreStatus copy_exiv2_metadata(const std::string &source, std::vector<unsigned char> *encoded);
