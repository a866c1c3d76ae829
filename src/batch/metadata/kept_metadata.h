// SPDX-License-Identifier: GPL-3.0-or-later
// Metadata kept as the input had it. For JPEG, TIFF and WebP Exiv2 carries
// EXIF, IPTC, XMP and the comment, for PNG its metadata chunks are copied
// whole; the encoder then writes only the pixels, their resolution and the
// colour profile, so that no second, converted copy competes. Other
// formats keep what OpenImageIO's attributes carry.
#pragma once

#include <string>
#include <vector>

#include "core/planes/core_status.h"

// Whether a format's metadata is copied from the input file.
bool metadata_copied_from_input(const std::string &format_name);

// Puts the metadata of the file at `source` into `encoded`, a whole file
// of the same format in memory.
CoreStatus copy_input_metadata(const std::string &source, const std::string &format_name,
                               std::vector<unsigned char> *encoded);
