// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/oiio/oiio_output_header.h"

#include <string>

#include "batch/oiio/oiio_file_kind.h"

namespace {

bool describes_encoding(const std::string &name) {
  // OpenImageIO writes the colour space as an EXIF tag, and a TIFF whose
  // only EXIF tags are its own comes out with that directory as its first.
  if (name == "oiio:ColorSpace") return false;
  for (const char *kept : {"ICCProfile", "XResolution", "YResolution", "ResolutionUnit", "PixelAspectRatio", "compression",
                           "planarconfig"})
    if (name == kept) return true;
  for (const char *prefix : {"oiio:", "tiff:", "png:", "jpeg:", "webp:"})
    if (name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return true;
  return false;
}

OIIO::ImageSpec header_without_metadata(const OIIO::ImageSpec &header) {
  OIIO::ImageSpec kept = header;
  kept.extra_attribs.clear();
  for (const OIIO::ParamValue &attribute : header.extra_attribs)
    if (describes_encoding(attribute.name().string())) kept.extra_attribs.push_back(attribute);
  return kept;
}

}  // namespace

OIIO::ImageSpec output_header(const ImageFile &like, const OutputChoices &choices, bool metadata_copied) {
  const OIIO::ImageSpec &input = *static_cast<const OIIO::ImageSpec *>(like.foreign_header.get());
  OIIO::ImageSpec header = metadata_copied ? header_without_metadata(input) : input;  // its depth too
  if (!alpha_is_associated(like.format_name, input)) header.attribute("oiio:UnassociatedAlpha", 1);
  if (like.format_name == "jpeg")
    header.attribute("Compression", "jpeg:" + std::to_string(like.jpeg_quality > 0 ? like.jpeg_quality : choices.fallback_quality));
  if (like.lossless) header.attribute("compression", "lossless");
  // OpenImageIO sets no zlib strategy: the fast choice is its fastest level.
  header.attribute("png:compressionLevel", choices.png_compression.value_or(1));
  header.attribute("png:filter", 16);  // PNG_FILTER_SUB
  return header;
}
