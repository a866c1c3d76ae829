// SPDX-License-Identifier: GPL-3.0-or-later
#include "gegl_with_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

// Runs the module under test inside GEGL and supplies the comparisons its tests share: a node's
// output against an expected image, and a part against the whole. The format name picks the path:
// names containing "u8" travel as bytes, others as floats of the same model, so an image and the
// check it feeds need the same name. The start must come before the other helpers touch babl or
// GEGL. XDG_DATA_HOME is set before gegl_init because the plug-in folders are read there.
void start_gegl_with_module() {
  static bool started = false;
  if (started) return;
  char pattern[] = "/tmp/pellisand-gegl-XXXXXX";
  const fs::path data = mkdtemp(pattern);
  const fs::path plug_ins = data / "gegl-0.4" / "plug-ins";
  fs::create_directories(plug_ins);
  fs::copy_file(PELLISAND_GEGL_MODULE, plug_ins / fs::path(PELLISAND_GEGL_MODULE).filename());
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  gegl_init(nullptr, nullptr);
  // GEGL has read the folder; the copy is loaded.
  fs::remove_all(data);
  started = true;
}

// Cuts at the first space, so the model itself must not contain one: "CIE Lab float" would give
// "CIE". A name without a space comes back whole.
std::string model_of(const char *format) {
  const std::string f = format;
  return f.substr(0, f.find(' '));
}

bool is_u8(const char *format) { return std::string(format).find("u8") != std::string::npos; }
// Looks for the missing " u" of u8, u16 and u32, so half and double count as floating point too.
bool is_float(const char *format) { return std::string(format).find(" u") == std::string::npos; }
const Babl *float_format(const char *format) { return babl_format((model_of(format) + " float").c_str()); }
const Babl *byte_format(const char *format) { return babl_format((model_of(format) + " u8").c_str()); }
int channels(const char *format) { return babl_format_get_n_components(babl_format(format)); }

LayerImage image_of(GeglBuffer *buffer, const char *format) {
  const GeglRectangle extent = *gegl_buffer_get_extent(buffer);
  LayerImage image;
  if (is_u8(format)) {
    image = make_layer_image(extent.width, extent.height, channels(format));
    gegl_buffer_get(buffer, &extent, 1.0, byte_format(format), image.bytes.get(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
  } else {
    // Both u16 and half layers take this branch; is_float tells them apart, false for u16 and true
    // for half.
    image = make_level_image(extent.width, extent.height, channels(format), is_float(format));
    gegl_buffer_get(buffer, &extent, 1.0, float_format(format), image.levels.get(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
  }
  return image;
}

void expect_plugin_result(GeglNode *node, const char *format, const LayerImage &expected) {
  const GeglRectangle whole{0, 0, expected.width, expected.height};
  if (is_u8(format)) {
    const std::vector<uint8_t> got = blit<uint8_t>(node, whole, byte_format(format));
    int worst = 0;
    // The bytes are widened to int before subtracting, so 3 against 5 gives a distance of 2
    // instead of wrapping.
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - expected.bytes[i]));
    EXPECT_LE(worst, 1) << "the 8-bit result differs from the plug-in's by more than one level";
    return;
  }
  const std::vector<float> got = blit<float>(node, whole, float_format(format));
  // Comparing bits lets a NaN match the same NaN, and tells -0.0 from 0.0.
  for (size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &expected.levels[i], sizeof(float)) != 0) {
      ADD_FAILURE() << "first differing sample " << i << " (pixel " << i / channels(format) << "): " << got[i]
                    << " instead of " << expected.levels[i];
      return;
    }
}

void expect_part_of_whole(GeglNode *part_node, GeglNode *whole_node, const char *format, int width, int height) {
  // Covers columns 11 to 17 and rows 5 to 13, so the layer must be at least 18 by 14 pixels.
  const GeglRectangle part{11, 5, 7, 9};
  const std::vector<float> alone = blit<float>(part_node, part, float_format(format));
  const std::vector<float> whole = blit<float>(whole_node, GeglRectangle{0, 0, width, height}, float_format(format));
  // Rows differ in length between the two results: with 4 channels and a width of 37, the part's
  // sample 0 is sample 5 * 37 * 4 + 11 * 4 = 784 of the whole.
  const int n = channels(format);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width * n; ++x)
      ASSERT_EQ(alone[static_cast<size_t>(y) * part.width * n + x],
                whole[static_cast<size_t>(y + part.y) * width * n + part.x * n + x])
          << "row " << y << ", sample " << x << " of the part";
}
