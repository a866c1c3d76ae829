#include "batch/kept_metadata.h"

#include "batch/exiv2_metadata.h"
#include "batch/png_metadata_chunks.h"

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

}  // namespace

bool metadata_copied_from_input(const std::string &format_name) {
  return format_name == "jpeg" || format_name == "tiff" || format_name == "webp" || format_name == "png";
}

ImageHeader header_without_metadata(const ImageHeader &header) {
  ImageHeader kept = header;
  kept.extra_attribs.clear();
  for (const OIIO::ParamValue &attribute : header.extra_attribs)
    if (describes_encoding(attribute.name().string())) kept.extra_attribs.push_back(attribute);
  return kept;
}

CoreStatus copy_input_metadata(const std::string &source, const std::string &format_name,
                               std::vector<unsigned char> *encoded) {
  if (format_name == "png") return copy_png_metadata_chunks(source, encoded);
  return copy_exiv2_metadata(source, encoded);
}
