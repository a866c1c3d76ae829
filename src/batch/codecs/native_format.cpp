// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/native_format.h"

#include <cstdio>
#include <cstring>

// Reads up to eight bytes and compares them with the PNG signature, then with the marker that
// starts a JPEG.
NativeFormat native_format_of(const std::string &path) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return NativeFormat::NONE;
  unsigned char start[8] = {0};
  const size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  static const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got == sizeof start && std::memcmp(start, png_signature, sizeof start) == 0) return NativeFormat::PNG;
  // Two bytes suffice, so a file shorter than eight can be JPEG but not PNG.
  if (got >= 2 && start[0] == 0xff && start[1] == 0xd8) return NativeFormat::JPEG;
  return NativeFormat::NONE;
}
