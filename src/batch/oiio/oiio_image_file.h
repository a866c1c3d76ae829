// SPDX-License-Identifier: GPL-3.0-or-later
// Image files through OpenImageIO: the formats the program does not read
// itself (TIFF, WebP, OpenEXR, ...), and any PNG or JPEG where asked. It
// lives in the module pellisand-batch-oiio.so (foreign_codec.h), and in the
// tests that compare it with the program's own PNG and JPEG codecs.
// Each function does what its namesake in image_file.h says.
#pragma once

#include <string>
#include <vector>

#include "batch/codecs/file_header.h"
#include "batch/codecs/image_file.h"
#include "core/planes/core_status.h"

CoreStatus oiio_read_image_file(const std::string &path, ImageFile *image);
CoreStatus oiio_read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights);
CoreStatus oiio_write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                                 const OutputChoices &choices);
bool oiio_read_file_shape(const std::string &path, FileShape *shape);
