// SPDX-License-Identifier: GPL-3.0-or-later
// What OpenImageIO's header of a file says beyond size and depth, where
// writing the result back alike needs it: the colour model, how alpha is
// stored, and whether a format with a lossy and a lossless mode was
// written losslessly.
#pragma once

#include <OpenImageIO/imageio.h>

#include <string>

// CMYK (or YCCK) files, which OpenImageIO hands over converted to RGB
// unless asked for the inks as stored (oiio:RawColor, which only its TIFF
// reader heeds).
bool is_cmyk(const OIIO::ImageSpec &header);

// Why a CMYK file's inks, as opened with oiio:RawColor, cannot be processed
// and written back untouched, as the whole message; empty when they can:
// a TIFF of four 8-bit inks, OpenImageIO writing CMYK TIFFs at 8 bits only.
std::string cmyk_refusal(const std::string &format_name, const OIIO::ImageSpec &header);

// Alpha stored multiplied into the colours (TIFF's associated alpha,
// OpenEXR's always); other formats store it unassociated, as GIMP does.
bool alpha_is_associated(const std::string &format_name, const OIIO::ImageSpec &header);

// A WebP file whose image is VP8L, the lossless coding.
bool webp_is_lossless(const std::string &path);
