// SPDX-License-Identifier: GPL-3.0-or-later
// The header OpenImageIO writes a result with: the input's, its depth and
// encoding kept, and what the tool chooses where the input does not tell.
#pragma once

#include <OpenImageIO/imageio.h>

#include "batch/codecs/image_file.h"

// `metadata_copied`: the input's metadata is copied after encoding, so the
// header carries none of it; what describes the encoding (depth,
// compression, alpha, resolution, profile) stays.
OIIO::ImageSpec output_header(const ImageFile &like, const OutputChoices &choices, bool metadata_copied);
