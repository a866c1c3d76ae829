// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// `i` counts samples, not bytes, and `out` must already have its full size. memcpy is used because
// a byte buffer may not be read or written through a T pointer.
template <typename T>
void put(std::vector<uint8_t> &out, size_t i, T value) {
  std::memcpy(out.data() + i * sizeof(T), &value, sizeof(T));
}

template <typename T>
T get(const std::vector<uint8_t> &in, size_t i) {
  T value;
  std::memcpy(&value, in.data() + i * sizeof(T), sizeof(T));
  return value;
}

size_t sample_size(Storage storage) {
  switch (storage) {
    case Storage::U8: return 1;
    case Storage::U16:
    case Storage::HALF: return 2;
    default: return 4;
  }
}

// Widened to double because 4294967295 has no exact float: it would round to 4294967296, one more
// than a uint32_t holds.
double clamped(float level) { return std::clamp(static_cast<double>(level), 0.0, 1.0); }

uint16_t to_half(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  const uint32_t sign = (bits >> 16) & 0x8000u;
  const float magnitude = std::fabs(value);
  if (std::isnan(value)) return static_cast<uint16_t>(sign | 0x7e00u);
  // 65520 lies halfway between 65504, the largest finite half, and 65536; the tie rounds up, to
  // infinity.
  if (magnitude >= 65520.0f) return static_cast<uint16_t>(sign | 0x7c00u);
  // Below 2^-14 halves are multiples of 2^-24; nearbyint rounds to even.
  if (magnitude < 6.103515625e-05f)
    return static_cast<uint16_t>(sign | static_cast<uint32_t>(std::nearbyint(magnitude * 16777216.0f)));
  int exponent;
  const float fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
  // For 1.0 frexp gives 0.5 and exponent 1, so the mantissa is 1024 and the result 15 << 10, or
  // 0x3c00.
  uint32_t mantissa = static_cast<uint32_t>(std::nearbyint(fraction * 2048.0f));  // 1024..2048
  // Rounding can carry into the next power of two: 0.99999 gives 2048, which becomes 1024 with the
  // exponent one higher, that is 1.0.
  if (mantissa == 2048) {
    mantissa = 1024;
    ++exponent;
  }
  return static_cast<uint16_t>(sign | static_cast<uint32_t>(exponent + 14) << 10 | (mantissa - 1024));
}

float from_half(uint16_t half) {
  const float sign = half & 0x8000u ? -1.0f : 1.0f;
  const int exponent = (half >> 10) & 0x1f;
  const int mantissa = half & 0x3ff;
  // Zero and subnormals have no implicit leading bit, so 1024 is not added.
  if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
  if (exponent == 31) return mantissa ? NAN : sign * INFINITY;
  // 25 is the exponent bias of 15 plus the 10 mantissa bits: 0x3c00 gives 1024 * 2^-10 = 1.
  return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

}  // namespace

bool is_unbounded(Storage storage) { return storage == Storage::HALF || storage == Storage::FLOAT; }

std::vector<uint8_t> encode_levels(Storage storage, const std::vector<float> &levels) {
  std::vector<uint8_t> out(levels.size() * sample_size(storage));
  for (size_t i = 0; i < levels.size(); ++i) switch (storage) {
      // lround takes halves away from zero: 0.5 gives 127.5, stored as 128.
      case Storage::U8: out[i] = static_cast<uint8_t>(std::lround(clamped(levels[i]) * 255.0)); break;
      case Storage::U16: put(out, i, static_cast<uint16_t>(std::lround(clamped(levels[i]) * 65535.0))); break;
      // llround, since long may have only 32 bits and the largest code would not fit.
      case Storage::U32: put(out, i, static_cast<uint32_t>(std::llround(clamped(levels[i]) * 4294967295.0))); break;
      case Storage::HALF: put(out, i, to_half(levels[i])); break;
      case Storage::FLOAT: put(out, i, levels[i]); break;
    }
  return out;
}

std::vector<float> decode_levels(Storage storage, const std::vector<uint8_t> &stored) {
  // The division drops an incomplete sample at the end.
  std::vector<float> levels(stored.size() / sample_size(storage));
  for (size_t i = 0; i < levels.size(); ++i) switch (storage) {
      case Storage::U8: levels[i] = static_cast<float>(stored[i] / 255.0); break;
      case Storage::U16: levels[i] = static_cast<float>(get<uint16_t>(stored, i) / 65535.0); break;
      // A float has 24 significant bits, so neighbouring 32-bit codes can decode to the same
      // level.
      case Storage::U32: levels[i] = static_cast<float>(get<uint32_t>(stored, i) / 4294967295.0); break;
      case Storage::HALF: levels[i] = from_half(get<uint16_t>(stored, i)); break;
      case Storage::FLOAT: levels[i] = get<float>(stored, i); break;
    }
  return levels;
}
