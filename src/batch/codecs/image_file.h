// SPDX-License-Identifier: GPL-3.0-or-later
// An image file as read: the pixels as the plug-in would see them in a
// layer, and the file's kind (format, bit depth, profile and other
// metadata) to write the result back alike; and how results are encoded.
// Every codec fills and writes it; image_codec.h picks the codec.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/codecs/native_header.h"
#include "core/operations/layer_image.h"

struct ImageFile {
  std::string path;         // where it was read, for the metadata its result keeps
  std::string format_name;  // "png", "jpeg", or OpenImageIO's name: "tiff", "openexr", ...
  int width = 0;
  int height = 0;
  NativeHeader native;      // PNG and JPEG: what the result repeats of the input
  // Other formats: OpenImageIO's header as read, held for the module that
  // made it and opaque to the program.
  std::shared_ptr<const void> foreign_header;
  LayerImage pixels;
  // Four inks as stored (CMYK JPEG and TIFF), each a channel to the
  // operations and written back as such, never converted.
  bool cmyk = false;
  int jpeg_quality = 0;     // estimated from the input's tables; 0 when unknown
  bool lossless = false;    // a format with a lossy mode, here written losslessly
};

// How results are encoded where the input does not tell.
struct OutputChoices {
  int fallback_quality = 90;  // JPEG, when the input's quality is not known
  // PNG: a zlib level, 0 to 9, or none for zlib's run-length strategy, the
  // fastest (png_codec.h).
  std::optional<int> png_compression;
};
