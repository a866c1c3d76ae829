// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment's strength, on bytes and on levels, worked by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/color/color_image.h"
#include "core/color/color_pixels.h"

namespace {

// The template is a flat 200; the layer holds 50 and 100, half each. Fully
// matched, 50's bin (with bins 51 .. 99 up to half the layer's weight)
// takes the template's level at half its weight, 200.5 / 255, which is
// written as byte 201; 100's run reaches the top and takes the template's
// brightest level, 200 / 255. Levels read 201 and 200 off the byte line.
struct StrengthCase {
  double strength;
  uint8_t byte_of_50, byte_of_100;
  double level_of_50, level_of_100;  // times 255
};

const StrengthCase CASES[] = {
    // (1 - t) v + t v', and for bytes trunc(level * 255.9999).
    {0, 50, 100, 50, 100},
    {50, 125, 150, 125.5, 150},  // 125.25 / 255 is written as 125
    {100, 201, 200, 201, 200},
};

OperationSettings with_strength(double strength) {
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_COLOR;
  settings.color_blur = false;
  settings.strength = strength;
  return settings;
}

TEST(ColorStrength, BytesBlendTheirLevelWithTheMatchedOne) {
  const std::vector<uint8_t> templ(4, 200);
  for (const StrengthCase &c : CASES) {
    SCOPED_TRACE(c.strength);
    std::vector<uint8_t> layer = {50, 100, 100, 50};
    ASSERT_TRUE(match_pixels_to_template(layer.data(), 4, 1, nullptr, templ.data(), 2, 2, nullptr, 1,
                                         with_strength(c.strength), ProgressFn())
                    .ok);
    EXPECT_EQ(layer, (std::vector<uint8_t>{c.byte_of_50, c.byte_of_100, c.byte_of_100, c.byte_of_50}));
  }
}

TEST(ColorStrength, LevelsBlendWithTheirInterpolatedLevel) {
  LayerImage templ = make_level_image(2, 2, 1, false);
  for (int i = 0; i < 4; ++i) templ.levels[i] = 200 / 255.0f;
  for (const StrengthCase &c : CASES) {
    SCOPED_TRACE(c.strength);
    const OperationSettings settings = with_strength(c.strength);
    ChannelHistograms histograms;
    ASSERT_TRUE(image_histograms(templ, nullptr, 1, settings, &histograms, ProgressFn()).ok);
    LayerImage layer = make_level_image(2, 1, 1, false);
    layer.levels[0] = 50 / 255.0f;
    layer.levels[1] = 100 / 255.0f;
    ASSERT_TRUE(match_image_to_histograms(layer, nullptr, histograms, 1, settings, ProgressFn()).ok);
    EXPECT_NEAR(layer.levels[0], c.level_of_50 / 255, 1e-6);
    EXPECT_NEAR(layer.levels[1], c.level_of_100 / 255, 1e-6);
  }
}

}  // namespace
