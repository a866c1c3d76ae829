// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/metadata/exif_resolution.h"

#include <cstring>

namespace {

// Walks the first directory of a TIFF block in either byte order and collects three resolution
// tags. Offsets taken from the block are checked with holds() before TiffBytes reads there, since
// its readers check nothing themselves.
constexpr uint16_t X_RESOLUTION = 0x011a, Y_RESOLUTION = 0x011b, RESOLUTION_UNIT = 0x0128;
constexpr uint16_t SHORT = 3, RATIONAL = 5;

// Cameras write either byte order.
class TiffBytes {
 public:
  TiffBytes(const unsigned char *data, size_t size, bool big_endian) : data_(data), size_(size), big_(big_endian) {}
  // Subtracting after the first test avoids a sum that could wrap: with size 100, offset 96 and
  // length 8, 8 <= 4 fails.
  bool holds(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }
  uint16_t u16(size_t at) const {
    return big_ ? static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]) : static_cast<uint16_t>(data_[at + 1] << 8 | data_[at]);
  }
  uint32_t u32(size_t at) const {
    const uint32_t first = u16(at), second = u16(at + 2);
    return big_ ? first << 16 | second : second << 16 | first;
  }

 private:
  const unsigned char *data_;
  size_t size_;
  bool big_;
};

// Rounded once from the exact quotient, as a float holds it.
bool read_rational(const TiffBytes &tiff, size_t entry, std::optional<float> *value) {
  // A value already set means a repeated tag, which fails the whole block.
  if (value->has_value() || tiff.u16(entry + 2) != RATIONAL || tiff.u32(entry + 4) != 1) return false;
  // Eight bytes do not fit the entry's four-byte value field, so it holds an offset from the TIFF
  // header.
  const uint32_t at = tiff.u32(entry + 8);
  if (!tiff.holds(at, 8)) return false;
  *value = static_cast<float>(static_cast<double>(tiff.u32(at)) / tiff.u32(at + 4));
  return true;
}

}  // namespace

bool read_exif_resolution(const unsigned char *tiff_data, size_t size, ExifResolution *resolution) {
  *resolution = ExifResolution{};
  if (size < 8) return false;
  const bool big_endian = std::memcmp(tiff_data, "MM\0*", 4) == 0;
  if (!big_endian && std::memcmp(tiff_data, "II*\0", 4) != 0) return false;
  const TiffBytes tiff(tiff_data, size, big_endian);
  const uint32_t directory = tiff.u32(4);
  if (!tiff.holds(directory, 2)) return false;
  const uint16_t entries = tiff.u16(directory);
  // Checked once for all entries: three entries at directory 8 need bytes 10 to 45.
  if (!tiff.holds(directory + 2, size_t{12} * entries)) return false;
  for (uint16_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + size_t{12} * i;
    const uint16_t tag = tiff.u16(entry);
    if (tag == X_RESOLUTION && !read_rational(tiff, entry, &resolution->x)) return false;
    if (tag == Y_RESOLUTION && !read_rational(tiff, entry, &resolution->y)) return false;
    if (tag == RESOLUTION_UNIT) {
      if (resolution->unit || tiff.u16(entry + 2) != SHORT || tiff.u32(entry + 4) != 1) return false;
      // A SHORT fills the first two bytes of the value field in both orders; read as 32 bits, a
      // big-endian 2 would become 131072.
      resolution->unit = tiff.u16(entry + 8);
    }
  }
  // Absent tags are no failure; their fields stay empty.
  return true;
}
