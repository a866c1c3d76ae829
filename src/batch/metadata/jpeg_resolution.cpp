// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/metadata/jpeg_resolution.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "batch/metadata/exif_resolution.h"

namespace {

constexpr float INT_LIMIT = 2147483648.0f;

bool is_app1(const jpeg_marker_struct &m, const char *signature, size_t length) {
  return m.marker == JPEG_APP0 + 1 && m.data_length >= length && std::memcmp(m.data, signature, length) == 0;
}

const char EXIF_SIGNATURE[] = "Exif\0";  // with the terminator: six bytes
const char XMP_SIGNATURE[] = "http://ns.adobe.com/xap/1.0/";

// OpenImageIO read XMP's tiff:XResolution and the like where JFIF gave no
// unit; how it weighed them against EXIF is not known.
bool xmp_tells_resolution(const jpeg_marker_struct &m) {
  if (!is_app1(m, XMP_SIGNATURE, sizeof XMP_SIGNATURE)) return false;
  const std::string packet(reinterpret_cast<const char *>(m.data), m.data_length);
  return packet.find("Resolution") != std::string::npos;
}

// A unitless JFIF density: a resolution where both exceed 1 (EXIF's then
// replaced), and an aspect ratio where they differ.
void read_unitless_jfif(const jpeg_decompress_struct &d, JpegResolution *resolution) {
  const unsigned x = d.X_density, y = d.Y_density;
  if (x > 1 && y > 1) resolution->x = static_cast<float>(x), resolution->y = static_cast<float>(y);
  if (x != y && x > 0 && y > 0) resolution->aspect = static_cast<float>(x) / static_cast<float>(y);
}

// The densities before rounding: a missing or zero one is the other, and an
// aspect ratio sets the vertical one, or both about 72 where no resolution.
void unrounded_density(const JpegResolution &r, float *x, float *y) {
  *x = r.x.value_or(0.0f), *y = r.y.value_or(0.0f);
  if (*x == 0) *x = *y;
  if (*y == 0) *y = *x;
  if (!r.aspect) return;
  if (*x > 0) *y = *x / *r.aspect;
  else if (*r.aspect > 1) *x = 72, *y = 72 * *r.aspect;
  else *x = 72 * *r.aspect, *y = 72;
}

int rounded_density(float value) { return std::clamp(static_cast<int>(value + 0.5f), 1, 65535); }

bool rounds_within_int(float value) { return std::isfinite(value) && value + 0.5f < INT_LIMIT; }

// OpenImageIO's conversion (its fmath.h): 1/n taken as exact, with the
// truncated value as its denominator; else scaled by tens until within
// 1e-5. False where its int conversions would overflow.
bool openimageio_rational(float f, uint32_t *numerator, uint32_t *denominator) {
  if (!std::isfinite(f)) return false;
  if (f <= 0) {
    *numerator = 0, *denominator = 1;
    return true;
  }
  const double inverse = 1.0 / f;
  if (inverse >= INT_LIMIT) return false;
  if (static_cast<int>(inverse) == inverse) {
    *numerator = 1, *denominator = static_cast<uint32_t>(static_cast<int>(f));
    return true;
  }
  if (f >= INT_LIMIT) return false;
  *numerator = static_cast<uint32_t>(static_cast<int>(f)), *denominator = 1;
  while (std::fabs(f - static_cast<float>(*numerator)) > 0.00001f && *denominator < 1000000) {
    *denominator *= 10;
    f *= 10;
    if (f >= INT_LIMIT) return false;
    *numerator = static_cast<uint32_t>(static_cast<int>(f));
  }
  return true;
}

bool written_as_openimageio_did(const JpegResolution &r) {
  float x = 0, y = 0;
  unrounded_density(r, &x, &y);
  uint32_t numerator = 0, denominator = 0;
  for (const std::optional<float> &value : {r.x, r.y})
    if (value && !openimageio_rational(*value, &numerator, &denominator)) return false;
  return rounds_within_int(x) && rounds_within_int(y);
}

void put_le16(std::vector<unsigned char> *bytes, unsigned value) {
  bytes->push_back(value & 0xff);
  bytes->push_back(value >> 8 & 0xff);
}

void put_le32(std::vector<unsigned char> *bytes, uint32_t value) {
  put_le16(bytes, value & 0xffff);
  put_le16(bytes, value >> 16);
}

}  // namespace

std::optional<JpegResolution> read_jpeg_resolution(const jpeg_decompress_struct &d) {
  JpegResolution resolution;
  if (d.saw_JFIF_marker && d.density_unit != 0) {
    // A density of 0 or 1 lost its unit in OpenImageIO, by rules not known.
    if (d.density_unit > 2 || d.X_density <= 1 || d.Y_density <= 1) return std::nullopt;
    resolution.jfif_unit = d.density_unit;  // EXIF and XMP then did not count
    resolution.x = d.X_density, resolution.y = d.Y_density;
    return resolution;
  }
  int exif_blocks = 0;
  ExifResolution exif;
  for (jpeg_saved_marker_ptr m = d.marker_list; m; m = m->next) {
    if (xmp_tells_resolution(*m)) return std::nullopt;
    if (!is_app1(*m, EXIF_SIGNATURE, sizeof EXIF_SIGNATURE)) continue;
    if (++exif_blocks > 1) return std::nullopt;
    if (!read_exif_resolution(m->data + sizeof EXIF_SIGNATURE, m->data_length - sizeof EXIF_SIGNATURE, &exif))
      return std::nullopt;
  }
  resolution.x = exif.x, resolution.y = exif.y;
  if (d.saw_JFIF_marker) read_unitless_jfif(d, &resolution);  // over EXIF's
  if (!resolution.x) resolution.exif_unit = exif.unit;  // else OpenImageIO called it "none"
  if (!written_as_openimageio_did(resolution)) return std::nullopt;
  return resolution;
}

JfifDensity jfif_density(const JpegResolution &resolution) {
  float x = 0, y = 0;
  unrounded_density(resolution, &x, &y);
  return JfifDensity{resolution.jfif_unit, rounded_density(x), rounded_density(y)};
}

std::vector<unsigned char> openimageio_exif(const JpegResolution &resolution) {
  std::vector<unsigned char> bytes = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
  std::vector<std::pair<unsigned, float>> rationals;
  if (resolution.x) rationals.emplace_back(0x011au, *resolution.x);
  if (resolution.y) rationals.emplace_back(0x011bu, *resolution.y);
  const uint32_t first_rational = 8;
  put_le32(&bytes, first_rational + 8 * static_cast<uint32_t>(rationals.size()));  // the directory after them
  for (const auto &tag_value : rationals) {
    uint32_t numerator = 0, denominator = 1;
    openimageio_rational(tag_value.second, &numerator, &denominator);
    put_le32(&bytes, numerator);
    put_le32(&bytes, denominator);
  }
  put_le16(&bytes, static_cast<unsigned>(rationals.size() + (resolution.exif_unit ? 1 : 0)));
  for (size_t i = 0; i < rationals.size(); ++i) {
    put_le16(&bytes, rationals[i].first);
    put_le16(&bytes, 5);  // RATIONAL
    put_le32(&bytes, 1);
    put_le32(&bytes, first_rational + 8 * static_cast<uint32_t>(i));
  }
  if (resolution.exif_unit) {
    put_le16(&bytes, 0x0128);
    put_le16(&bytes, 3);  // SHORT
    put_le32(&bytes, 1);
    put_le16(&bytes, *resolution.exif_unit);
    put_le16(&bytes, 0);
  }
  put_le32(&bytes, 0);
  return bytes;
}
