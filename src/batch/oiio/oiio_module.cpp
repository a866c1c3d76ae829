// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of pellisand-batch-oiio.so (foreign_codec.h).
#include "batch/codecs/foreign_codec.h"
#include "batch/oiio/oiio_image_file.h"

extern "C" const ForeignCodec *pellisand_foreign_codec() {
  static const ForeignCodec codec{oiio_read_image_file, oiio_read_mask_file, oiio_write_image_file,
                                  oiio_read_file_shape};
  return &codec;
}
