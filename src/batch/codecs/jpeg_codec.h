// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files read and written with libjpeg, as OpenImageIO did before:
// grey and RGB, progressive included; results at the chosen quality with
// the input's chroma sampling, resolution and colour profile, and the EXIF
// block OpenImageIO put in, byte for byte the file it wrote
// (tests/batch/codec_agreement_test.cpp compares them). CMYK and YCCK
// files, which OpenImageIO converted to RGB, are read as the four inks
// stored and written back coded as read (transform, sampling, markers).
#pragma once

#include <string>
#include <vector>

#include "batch/codecs/image_file.h"
#include "core/planes/core_status.h"

// Reads the JPEG at `path`. `*declined` is set, and nothing read, for the
// JPEGs OpenImageIO is left to read: a resolution read_jpeg_resolution
// leaves to it, sampling other than 4:4:4, 4:2:2 and 4:2:0.
CoreStatus read_jpeg_file(const std::string &path, ImageFile *image, bool *declined);

// The result as a whole JPEG in memory, its metadata still to be copied.
CoreStatus encode_jpeg(const ImageFile &like, const LayerImage &pixels, int quality, std::vector<unsigned char> *encoded);
