// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/jpeg_quality.h"

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <limits>

#include <jpeglib.h>

namespace {

// Reads a JPEG's header and estimates its quality by comparing its quantization table 0 with the
// ones libjpeg builds for qualities 1 to 100. Fatal libjpeg errors jump back to the setjmp of the
// function that made the call. The manager has to stay the first member, since the handler casts
// libjpeg's pointer to it back to the whole struct.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jump_on_error(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->jump, 1); }

// libjpeg's own scaling of its standard table, for every quality.
int nearest_quality(const JQUANT_TBL &table) {
  jpeg_compress_struct c;
  ErrorJump error;
  c.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jump_on_error;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&c);
    return 0;
  }
  jpeg_create_compress(&c);
  // jpeg_set_defaults reads the input colour space, so it is set first.
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  int best = 0;
  long best_distance = std::numeric_limits<long>::max();
  for (int quality = 1; quality <= 100; ++quality) {
    jpeg_set_quality(&c, quality, TRUE);
    long distance = 0;
    for (int i = 0; i < DCTSIZE2; ++i) distance += std::labs(long(c.quant_tbl_ptrs[0]->quantval[i]) - table.quantval[i]);
    // The strict comparison keeps the lowest quality among equals. A table made by libjpeg at 75
    // starts with 8, half the standard 16, and reaches distance 0 there.
    if (distance < best_distance) best = quality, best_distance = distance;
  }
  jpeg_destroy_compress(&c);
  return best;
}

}  // namespace

std::optional<JpegMarkers> read_jpeg_markers(const std::string &path) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const std::optional<JpegMarkers> markers = read_jpeg_markers(file);
  std::fclose(file);
  return markers;
}

std::optional<JpegMarkers> read_jpeg_markers(FILE *file) {
  jpeg_decompress_struct d;
  ErrorJump error;
  d.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jump_on_error;
  std::optional<JpegMarkers> markers;
  // After a jump markers is still empty, and the structure is released below on either path. The
  // file stays open for the caller to close.
  if (setjmp(error.jump) == 0) {
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, file);
    if (jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK) {
      markers = JpegMarkers{static_cast<int>(d.image_width), static_cast<int>(d.image_height), d.num_components,
                            d.quant_tbl_ptrs[0] ? nearest_quality(*d.quant_tbl_ptrs[0]) : 0};
    }
  }
  jpeg_destroy_decompress(&d);
  return markers;
}

std::optional<int> estimate_jpeg_quality(const std::string &path) {
  const std::optional<JpegMarkers> markers = read_jpeg_markers(path);
  if (!markers || markers->quality < 1) return std::nullopt;
  return markers->quality;
}
