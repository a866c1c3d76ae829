// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files read and written with libpng, as OpenImageIO did before:
// palettes, grey of 1, 2 and 4 bits and tRNS expanded to 8-bit grey, RGB
// and alpha; 16-bit samples as levels v/65535; results with the Sub filter
// and the input's profile (iCCP) and resolution (pHYs), byte for byte the
// file OpenImageIO wrote (tests/batch/codec_agreement_test.cpp compares them).
#pragma once

#include <string>
#include <vector>

#include "batch/codecs/file_header.h"
#include "batch/codecs/image_file.h"
#include "core/planes/core_status.h"

// Reads the PNG at `path`. `*declined` is set, and nothing read, for the
// PNGs OpenImageIO is left to read (a pHYs chunk of no unit).
CoreStatus read_png_file(const std::string &path, ImageFile *image, bool *declined);

// The shape its pixels will have when read (after expansion).
bool read_png_shape(const std::string &path, FileShape *shape);

// The result as a whole PNG in memory, its metadata chunks still to be copied.
// `level`: a zlib level with zlib's default strategy, as OpenImageIO
// wrote; none: the run-length strategy, the default of the tool. On 12 MP
// photos it wrote in half the time of level 1 or less, in files no larger
// (docs/performance.md, "Writing PNG").
CoreStatus encode_png(const ImageFile &like, const LayerImage &pixels, std::optional<int> level,
                      std::vector<unsigned char> *encoded);
