// SPDX-License-Identifier: GPL-3.0-or-later
// An open file's header as OpenImageIO reads it, named as the batch tool's
// own code names it.
#pragma once

#include <OpenImageIO/imageio.h>

inline const OIIO::ImageSpec &header_of(const OIIO::ImageInput &in) { return in.spec(); }
