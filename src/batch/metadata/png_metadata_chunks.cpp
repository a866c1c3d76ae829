// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/metadata/png_metadata_chunks.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t SIGNATURE = 8;
constexpr size_t FRAME = 12;  // length, type and checksum around a chunk's data

uint32_t be32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool is_type(const unsigned char *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

// The colour chunks say how the samples are meant (a gamma of 1 for linear
// light, the primaries, sRGB, the coding of an HDR image), which a filter of
// the levels leaves as it was; the profile (iCCP) is the encoder's own.
bool is_metadata(const unsigned char *type) {
  for (const char *name : {"tEXt", "zTXt", "iTXt", "eXIf", "tIME", "gAMA", "cHRM", "sRGB", "cICP"})
    if (is_type(type, name)) return true;
  return false;
}

// The source's metadata chunks, whole, split by the side of the image data
// they stand on; the image data itself is skipped, not read.
struct SourceChunks {
  Bytes before_image, after_image;
};

CoreStatus read_source_chunks(const std::string &path, SourceChunks *chunks) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[SIGNATURE];
  if (!in.read(reinterpret_cast<char *>(head), SIGNATURE))
    return core_failure("cannot keep its metadata: cannot read " + path + ": " + std::strerror(errno));
  bool image_seen = false;
  unsigned char frame[8];
  while (in.read(reinterpret_cast<char *>(frame), 8)) {
    const uint32_t length = be32(frame);
    const unsigned char *type = frame + 4;
    if (is_type(type, "IEND")) return CoreStatus{};
    if (is_type(type, "IDAT")) image_seen = true;
    if (!is_metadata(type)) {
      in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
      continue;
    }
    Bytes &side = image_seen ? chunks->after_image : chunks->before_image;
    const size_t start = side.size();
    side.resize(start + FRAME + length);
    std::memcpy(side.data() + start, frame, 8);
    if (!in.read(reinterpret_cast<char *>(side.data() + start + 8), static_cast<std::streamsize>(length) + 4)) break;
  }
  return core_failure("cannot keep its metadata: the PNG ends before its IEND chunk");
}

// The result as chunks: its own metadata left out, the source's put in
// before its first image chunk and before its end.
CoreStatus splice(const Bytes &encoded, const SourceChunks &chunks, Bytes *spliced) {
  spliced->reserve(encoded.size() + chunks.before_image.size() + chunks.after_image.size());
  spliced->assign(encoded.begin(), encoded.begin() + SIGNATURE);
  bool image_seen = false;
  for (size_t at = SIGNATURE; at + FRAME <= encoded.size();) {
    const size_t size = FRAME + be32(&encoded[at]);
    const unsigned char *type = &encoded[at + 4];
    if (at + size > encoded.size()) break;
    if (is_type(type, "IDAT") && !image_seen) {
      image_seen = true;
      spliced->insert(spliced->end(), chunks.before_image.begin(), chunks.before_image.end());
    }
    if (is_type(type, "IEND")) {
      spliced->insert(spliced->end(), chunks.after_image.begin(), chunks.after_image.end());
      spliced->insert(spliced->end(), encoded.begin() + at, encoded.begin() + at + size);
      return CoreStatus{};
    }
    if (!is_metadata(type)) spliced->insert(spliced->end(), encoded.begin() + at, encoded.begin() + at + size);
    at += size;
  }
  return core_failure("cannot keep its metadata: the PNG written has no IEND chunk");
}

}  // namespace

CoreStatus copy_png_metadata_chunks(const std::string &source, std::vector<unsigned char> *encoded) {
  SourceChunks chunks;
  CoreStatus status = read_source_chunks(source, &chunks);
  if (!status.ok) return status;
  Bytes spliced;
  status = splice(*encoded, chunks, &spliced);
  if (status.ok) encoded->swap(spliced);
  return status;
}
