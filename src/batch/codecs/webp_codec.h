// SPDX-License-Identifier: GPL-3.0-or-later
// WebP pixels through libwebp where OpenImageIO 2.4 changes them: it
// writes every WebP lossy whatever compression it is asked for (a lossless
// input's levels moved by up to 206 though nothing was changed), and it
// multiplies the alpha into the colour on reading, which GIMP does not.
#pragma once

#include <string>
#include <vector>

#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

// RGB or RGB and alpha bytes as a lossless WebP file in memory, every
// sample kept (the colour under transparent pixels too), with the colour
// profile `icc` when it is not empty.
CoreStatus encode_lossless_webp(const LayerImage &pixels, const std::vector<unsigned char> &icc,
                                std::vector<unsigned char> *encoded);

// The RGBA bytes of the WebP file at `path`, unassociated as stored, into
// `pixels` (4 channels of the file's size, made by the caller).
CoreStatus decode_webp_rgba(const std::string &path, LayerImage *pixels);
