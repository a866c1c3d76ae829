// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/metadata/kept_metadata.h"

#include "batch/metadata/exiv2_metadata.h"
#include "batch/metadata/png_metadata_chunks.h"

// Chooses by format name how metadata travels: PNG by chunk copying, anything else through Exiv2,
// so callers should ask this function first, as copy_input_metadata does not reject other formats.
bool metadata_copied_from_input(const std::string &format_name) {
  return format_name == "jpeg" || format_name == "tiff" || format_name == "webp" || format_name == "png";
}

CoreStatus copy_input_metadata(const std::string &source, const std::string &format_name,
                               std::vector<unsigned char> *encoded) {
  if (format_name == "png") return copy_png_metadata_chunks(source, encoded);
  return copy_exiv2_metadata(source, encoded);
}
