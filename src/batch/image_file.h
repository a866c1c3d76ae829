// Image files in and out: the pixels as the plug-in would see them in a
// layer, and the file's kind (format, bit depth, profile and other
// metadata) to write the result back alike. PNG and JPEG files go through
// libpng and libjpeg here; every other format through OpenImageIO, in a
// module loaded when the first such file is met (foreign_codec.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/native_header.h"
#include "operations/layer_image.h"
#include "planes/core_status.h"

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
  int jpeg_quality = 0;     // estimated from the input's tables; 0 when unknown
  bool lossless = false;    // a format with a lossy mode, here written losslessly
};

// Reads a file of one image, 1 to 4 channels (grey, grey and alpha, RGB,
// RGB and alpha), alpha kept as the file stores it. A file the decoder
// could not read whole (cut, damaged) fails with the decoder's reason; CMYK
// files are refused rather than converted.
CoreStatus read_image_file(const std::string &path, ImageFile *image);

// Mask weights (0..1) from a grey file of the given size, as the plug-in
// reads a layer mask's bytes.
CoreStatus read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights);

// How results are encoded where the input does not tell.
struct OutputChoices {
  int fallback_quality = 90;  // JPEG, when the input's quality is not known
  // PNG: a zlib level, 0 to 9, or none for zlib's run-length strategy, the
  // fastest (png_codec.h).
  std::optional<int> png_compression;
};

// Writes `pixels` as a file of the same kind as `like`, to `path` (an
// existing file of any name; the format is the input's). JPEG takes the
// input's quality, else the fallback. JPEG, PNG, TIFF and WebP keep the
// metadata of the file `like` was read from (kept_metadata.h); a failure to
// keep it fails the write. A write the system refuses (full disk, I/O
// error) fails with the system's reason.
CoreStatus write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                            const OutputChoices &choices);
