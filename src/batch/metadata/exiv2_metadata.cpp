// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/metadata/exiv2_metadata.h"

#include <exiv2/exiv2.hpp>

#include <exception>
#include <iterator>
#include <stdexcept>

namespace {

// Workers share the terminal with the progress line: Exiv2's warnings
// would cut into it, and its errors come back as exceptions anyway.
void quiet_exiv2() {
  static const bool muted = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    return true;
  }();
  (void)muted;
}

// In a TIFF the first directory also describes the pixels (size, strips,
// compression, profile): those tags stay the result's own, every other the
// input's. Directories of other images (thumbnails, pages) are not copied.
bool describes_tiff_pixels(const Exiv2::Exifdatum &datum) {
  static const uint16_t tags[] = {254, 255, 256, 257, 258, 259, 262, 263, 266, 273, 277, 278, 279, 280, 281, 282, 283, 284,
                                  296, 317, 322, 323, 324, 325, 330, 338, 339, 340, 341, 347, 529, 530, 531, 532, 700,
                                  33723, 34675};
  if (datum.groupName() != "Image") return false;
  for (uint16_t tag : tags)
    if (datum.tag() == tag) return true;
  return false;
}

bool holds_another_image(const Exiv2::Exifdatum &datum) {
  const std::string group = datum.groupName();
  for (const char *prefix : {"Thumbnail", "SubImage", "SubThumb", "Image2", "Image3"})
    if (group.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return true;
  return false;
}

// The result's own directory, its pixel tags kept and every other tag the
// input's (entries set by key: Exiv2 then lays the directory out anew).
Exiv2::ExifData tiff_exif(const Exiv2::ExifData &input, Exiv2::ExifData merged) {
  for (auto datum = merged.begin(); datum != merged.end();)
    datum = describes_tiff_pixels(*datum) ? std::next(datum) : merged.erase(datum);
  for (const Exiv2::Exifdatum &datum : input)
    if (!describes_tiff_pixels(datum) && !holds_another_image(datum)) merged[datum.key()] = datum.value();
  return merged;
}

bool writable(const Exiv2::Image &image, Exiv2::MetadataId kind) { return (image.checkMode(kind) & Exiv2::amWrite) != 0; }

// What a format cannot hold is lost only if the input had it.
CoreStatus refuse_unless_empty(bool empty, const char *kind, const Exiv2::Image &result) {
  if (empty) return CoreStatus{};
  return core_failure(std::string("cannot keep its ") + kind + ": " + result.mimeType() + " files cannot hold it");
}

// The input's XMP packet as stored: a TIFF keeps it in a tag of its own,
// which Exiv2 reads as data but not as the packet.
std::string stored_xmp_packet(const Exiv2::Image &source) {
  const Exiv2::ExifData &exif = source.exifData();
  const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
  if (source.xmpPacket().empty() && tag != exif.end()) {
    std::string packet(static_cast<size_t>(tag->size()), '\0');
    tag->copy(reinterpret_cast<Exiv2::byte *>(&packet[0]), Exiv2::invalidByteOrder);
    return packet;
  }
  return source.xmpPacket();
}

CoreStatus carry(const Exiv2::Image &source, Exiv2::Image *result) {
  CoreStatus status;
  if (writable(*result, Exiv2::mdExif))
    result->setExifData(result->imageType() == Exiv2::ImageType::tiff ? tiff_exif(source.exifData(), result->exifData())
                                                                      : source.exifData());
  else status = refuse_unless_empty(source.exifData().empty(), "EXIF", *result);
  if (!status.ok) return status;
  if (writable(*result, Exiv2::mdIptc)) result->setIptcData(source.iptcData());
  else status = refuse_unless_empty(source.iptcData().empty(), "IPTC", *result);
  if (!status.ok) return status;
  if (writable(*result, Exiv2::mdXmp)) {
    result->setXmpPacket(stored_xmp_packet(source));
    result->writeXmpFromPacket(true);  // the packet as it was, not re-serialised
  } else {
    status = refuse_unless_empty(stored_xmp_packet(source).empty(), "XMP", *result);
  }
  if (!status.ok) return status;
  if (writable(*result, Exiv2::mdComment)) result->setComment(source.comment());
  else status = refuse_unless_empty(source.comment().empty(), "comment", *result);
  return status;
}

// A copy: the image Exiv2 wrote may still be the very buffer it was opened on.
// (Sizes are long in Exiv2 0.27 and size_t in 0.28: hence auto.)
std::vector<unsigned char> read_back(Exiv2::BasicIo &io) {
  if (io.open() != 0) throw std::runtime_error("cannot open what Exiv2 wrote");
  std::vector<unsigned char> bytes(static_cast<size_t>(io.size()));
  const auto got = io.read(bytes.data(), bytes.size());
  io.close();
  if (static_cast<size_t>(got) != bytes.size()) throw std::runtime_error("cannot read back what Exiv2 wrote");
  return bytes;
}

}  // namespace

CoreStatus copy_exiv2_metadata(const std::string &source, std::vector<unsigned char> *encoded) {
  quiet_exiv2();
  try {
    auto input = Exiv2::ImageFactory::open(source);  // AutoPtr in Exiv2 0.27, UniquePtr in 0.28
    input->readMetadata();
    // Nothing to carry: the result stays as encoded (Exiv2 would still
    // rewrite it, a WebP into its extended layout).
    if (input->exifData().empty() && input->iptcData().empty() && stored_xmp_packet(*input).empty() &&
        input->comment().empty())
      return CoreStatus{};
    auto result = Exiv2::ImageFactory::open(encoded->data(), encoded->size());
    result->readMetadata();  // its colour profile, so that writing keeps it
    const CoreStatus status = carry(*input, result.get());
    if (!status.ok) return status;
    result->writeMetadata();
    std::vector<unsigned char> written = read_back(result->io());
    result.reset();
    encoded->swap(written);
    return CoreStatus{};
  } catch (const std::exception &e) {  // Exiv2's errors, and running out of memory
    return core_failure(std::string("cannot keep its metadata: ") + e.what());
  }
}
