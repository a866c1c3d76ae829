// SPDX-License-Identifier: GPL-3.0-or-later
// The samples GIMP stores at each precision, as the probe moves them with
// high precision enabled, and the levels they stand for: the test encodes
// and decodes them on its own, without GEGL.
#pragma once

#include <cstdint>
#include <vector>

enum class Storage { U8, U16, U32, HALF, FLOAT };

struct Precision {
  const char *name;
  int gimp;  // GimpPrecision, for gimp-image-convert-precision
  Storage storage;
};

// Float storage keeps levels outside 0..1.
bool is_unbounded(Storage storage);

// What GIMP stores for levels: integer codes rounded from the clamped level,
// halves rounded to nearest even, floats as they are.
std::vector<uint8_t> encode_levels(Storage storage, const std::vector<float> &levels);
// The levels stored samples stand for, as the plug-in reads them.
std::vector<float> decode_levels(Storage storage, const std::vector<uint8_t> &stored);
