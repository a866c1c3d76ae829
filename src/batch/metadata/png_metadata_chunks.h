// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG's metadata is a set of self-contained chunks (text in tEXt, zTXt
// and iTXt, XMP among them; EXIF in eXIf; the time in tIME; how the colours
// are meant in gAMA, cHRM, sRGB and cICP), each with its own checksum. Copied whole they stay byte for byte: OpenImageIO rewrites
// iTXt as Latin-1 tEXt and Exiv2 keeps only the keywords it knows.
#pragma once

#include <string>
#include <vector>

#include "core/planes/core_status.h"

// Replaces the metadata chunks of `encoded` (a whole PNG in memory) with
// those of the PNG at `source`, each on the same side of the image data
// as in the source.
CoreStatus copy_png_metadata_chunks(const std::string &source, std::vector<unsigned char> *encoded);
