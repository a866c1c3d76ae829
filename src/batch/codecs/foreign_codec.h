// SPDX-License-Identifier: GPL-3.0-or-later
// The formats the program does not read itself go through OpenImageIO, in
// the module pellisand-batch-oiio.so: binding OpenImageIO and the ~260
// libraries it pulls in takes about 0.3 s, which only a run that meets such
// a file pays, and once: the module stays loaded, and workers forked after
// the parent loaded it (memory_schedule.cpp) find it bound. Its place relative to the program,
// PELLISAND_OIIO_MODULE, is the same in the build tree and installed.
#pragma once

#include <string>
#include <vector>

#include "batch/codecs/file_header.h"
#include "batch/codecs/image_file.h"
#include "core/planes/core_status.h"

// What the module offers: the functions of image_file.h and file_header.h
// for the formats it reads.
struct ForeignCodec {
  CoreStatus (*read_image)(const std::string &path, ImageFile *image);
  CoreStatus (*read_mask)(const std::string &path, int width, int height, std::vector<float> *weights);
  CoreStatus (*write_image)(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                            const OutputChoices &choices);
  bool (*read_shape)(const std::string &path, FileShape *shape);
};

// The module's, loaded on the first call; null, with the loader's reason
// in `error`, when it cannot be loaded (then on every call).
const ForeignCodec *foreign_codec(std::string *error);

// The module's one entry point, found by its C name.
extern "C" const ForeignCodec *pellisand_foreign_codec();
