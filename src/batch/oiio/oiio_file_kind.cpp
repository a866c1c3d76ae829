// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/oiio/oiio_file_kind.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Tells from an opened header whether a file holds inks and whether its alpha is multiplied in,
// and from the file's own bytes whether a WebP is lossless. The reader asks is_cmyk first; on yes
// it reopens the file for raw inks and passes that second header to cmyk_refusal, whose channel
// and depth tests rely on it. Nothing is kept between calls.
constexpr int TIFF_PHOTOMETRIC_SEPARATED = 5;

bool names_cmyk(const std::string &space) { return space == "CMYK" || space == "YCbCrK" || space == "YCCK"; }

// The casts keep a high byte of 0x80 or more from being shifted into an int's sign bit. Bytes 1A
// 02 00 00 give 538.
uint32_t little_endian32(const unsigned char *p) {
  return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool is_cmyk(const OIIO::ImageSpec &header) {
  return names_cmyk(header.get_string_attribute("jpeg:ColorSpace")) ||
         names_cmyk(header.get_string_attribute("tiff:ColorSpace")) ||
         header.get_int_attribute("tiff:PhotometricInterpretation") == TIFF_PHOTOMETRIC_SEPARATED;
}

std::string cmyk_refusal(const std::string &format_name, const OIIO::ImageSpec &header) {
  std::string form;
  // The first test that fits names the reason: a 16-bit TIFF of five channels is refused for its
  // channels alone.
  if (format_name == "jpeg")  // the program reads the others' inks itself (jpeg_codec.h)
    form = "whose resolution only OpenImageIO reads, and it hands the inks over only converted to RGB";
  else if (format_name != "tiff")
    form = "in a " + format_name + " file, which OpenImageIO hands over only converted to RGB";
  else if (header.nchannels != 4)
    form = "with " + std::to_string(header.nchannels) + " channels, not four inks alone";
  else if (header.format != OIIO::TypeDesc::UINT8)
    form = "of " + std::to_string(header.format.size() * 8) + "-bit samples, which OpenImageIO writes back at 8 bits";
  if (form.empty()) return form;
  return "is a CMYK image " + form +
         "; the built-in engine processes the inks of CMYK JPEG and 8-bit CMYK TIFF files that it can write "
         "back as read, and does not convert inks to RGB (convert it yourself, keeping the original)";
}

bool alpha_is_associated(const std::string &format_name, const OIIO::ImageSpec &header) {
  if (header.alpha_channel < 0) return false;
  if (format_name == "openexr") return true;
  // A missing attribute reads as 0 too, so a TIFF that does not carry it counts as associated.
  return format_name == "tiff" && header.get_int_attribute("tiff:UnassociatedAlpha") == 0;
}

bool webp_is_lossless(const std::string &path) {
  // RIFF, its size, "WEBP", then chunks of a four-byte name, a size and
  // the data padded to even; the image is a "VP8L" chunk or a lossy "VP8 ".
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char *>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WEBP", 4) != 0)
    return false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char *>(chunk), sizeof chunk)) {
    if (std::memcmp(chunk, "VP8L", 4) == 0) return true;
    if (std::memcmp(chunk, "VP8 ", 4) == 0) return false;
    const uint32_t size = little_endian32(chunk + 4);
    // A chunk of 5 bytes is skipped as 6. Widening before the addition keeps a size of 0xFFFFFFFF
    // from wrapping to 0; a seek beyond the end makes the next read fail, which ends the loop.
    in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
  }
  return false;
}
