// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/file_header.h"

#include "batch/codecs/foreign_codec.h"
#include "batch/codecs/jpeg_quality.h"
#include "batch/codecs/native_format.h"
#include "batch/codecs/png_codec.h"

// Chooses the header reader by the file's native format: PNG and JPEG have their own, and any
// other file goes to the OpenImageIO module, which is loaded on first need.
bool read_file_shape(const std::string &path, FileShape *shape) {
  switch (native_format_of(path)) {
    case NativeFormat::PNG:
      return read_png_shape(path, shape);
    case NativeFormat::JPEG: {
      const std::optional<JpegMarkers> markers = read_jpeg_markers(path);
      if (!markers) return false;
      *shape = FileShape{markers->width, markers->height, markers->components, 1};
      return true;
    }
    case NativeFormat::NONE:
      break;
  }
  std::string error;
  // The loader's reason is dropped here, as the caller learns only true or false.
  const ForeignCodec *codec = foreign_codec(&error);
  return codec && codec->read_shape(path, shape);
}
