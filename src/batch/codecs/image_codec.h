// SPDX-License-Identifier: GPL-3.0-or-later
// Image files in and out, whatever their format: PNG and JPEG files go
// through libpng and libjpeg here; every other format through OpenImageIO,
// in a module loaded when the first such file is met (foreign_codec.h).
#pragma once

#include <string>
#include <vector>

#include "batch/codecs/image_file.h"
#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

// Reads a file of one image, 1 to 4 channels (grey, grey and alpha, RGB,
// RGB and alpha, or CMYK's inks), alpha kept as the file stores it. A file
// the decoder could not read whole (cut, damaged) fails with the decoder's
// reason; CMYK files whose inks cannot be kept (oiio_file_kind.h) are
// refused rather than converted.
CoreStatus read_image_file(const std::string &path, ImageFile *image);

// Mask weights (0..1) from a grey file of the given size, as the plug-in
// reads a layer mask's bytes.
CoreStatus read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights);

// Writes `pixels` as a file of the same kind as `like`, to `path` (an
// existing file of any name; the format is the input's). JPEG takes the
// input's quality, else the fallback. JPEG, PNG, TIFF and WebP keep the
// metadata of the file `like` was read from (kept_metadata.h); a failure to
// keep it fails the write. A write the system refuses (full disk, I/O
// error) fails with the system's reason.
CoreStatus write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                            const OutputChoices &choices);
