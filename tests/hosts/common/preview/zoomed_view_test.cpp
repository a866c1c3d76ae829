// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/zoomed_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds zoomed_view images of a few pixels, small enough to average by hand, and compares the
// samples it returns. Byte images are built and flattened by the two helpers, while the level
// image is filled in place, as both helpers reach only bytes. A sample list must be no longer than
// width * height * channels, since nothing here checks it.
LayerImage bytes_of(int width, int height, int channels, const std::vector<uint8_t> &samples) {
  LayerImage image = make_layer_image(width, height, channels);
  for (size_t i = 0; i < samples.size(); ++i) image.bytes[i] = samples[i];
  return image;
}

std::vector<uint8_t> samples_of(const LayerImage &image) {
  return std::vector<uint8_t>(image.bytes.get(), image.bytes.get() + image.sample_count());
}

struct ViewCase {
  const char *name;
  ZoomedView view;
  std::vector<uint8_t> expected;
};

// 4 x 2 grey pixels: 10 20 30 40 / 50 60 70 80.
TEST(ZoomedView, AveragesTheLayerPixelsEachPreviewPixelCovers) {
  const LayerImage image = bytes_of(4, 2, 1, {10, 20, 30, 40, 50, 60, 70, 80});
  // A view gives its origin, the layer pixels per preview pixel, its size, then column and line
  // edges, one edge more than pixels. Computed edges are whole too: 4/3 per pixel puts them at
  // 1.33 and 2.67, cut to 1 and 2.
  const ViewCase cases[] = {
      {"1:1 from the second column", {1, 0, 1, 1, 2, 2, {}, {}}, {20, 30, 60, 70}},
      {"fitted, two by two", {0, 0, 2, 2, 2, 1, {}, {}}, {35, 55}},                   // (10+20+50+60)/4, (30+40+70+80)/4
      {"a third of the layer per pixel", {0, 0, 4.0 / 3, 2, 3, 1, {}, {}}, {30, 40, 55}},  // columns 0 | 1 | 2-3
      {"zoomed in twice", {2, 1, 0.5, 0.5, 2, 1, {}, {}}, {70, 70}},                  // one layer pixel, twice
      {"beyond the right edge", {3, 0, 1, 1, 2, 1, {}, {}}, {40, 0}},
      // The widget's own edges win over the scale: columns 0-2 | 3, lines 0-1.
      {"edges as the widget maps them", {0, 0, 2, 2, 2, 1, {0, 3, 4}, {0, 2}}, {40, 60}},
  };
  for (const ViewCase &c : cases) {
    SCOPED_TRACE(c.name);
    const LayerImage shown = zoomed_view(image, c.view);
    // Size comes first, as 2x1 and 1x2 results flatten to the same bytes.
    ASSERT_EQ(shown.width, c.view.width);
    ASSERT_EQ(shown.height, c.view.height);
    EXPECT_EQ(samples_of(shown), c.expected);
  }
}

// A transparent pixel lends no colour; at 1:1 its colour bytes stay as they are.
TEST(ZoomedView, WeightsColoursByAlphaAndKeepsTransparentBytesAt1To1) {
  const LayerImage image = bytes_of(2, 1, 2, {200, 0, 100, 255});
  // Alpha is 255 / 2, rounded up to 128; the colour is (200 * 0 + 100 * 255) / 255 = 100, where a
  // plain mean gives 150.
  EXPECT_EQ(samples_of(zoomed_view(image, {0, 0, 2, 1, 1, 1, {}, {}})), (std::vector<uint8_t>{100, 128}));
  EXPECT_EQ(samples_of(zoomed_view(image, {0, 0, 1, 1, 2, 1, {}, {}})), (std::vector<uint8_t>{200, 0, 100, 255}));
}

TEST(ZoomedView, AveragesLevelsUnclamped) {
  LayerImage image = make_level_image(2, 1, 1, true);
  image.levels[0] = -0.5f;
  image.levels[1] = 3.0f;
  const LayerImage shown = zoomed_view(image, {0, 0, 2, 1, 1, 1, {}, {}});
  ASSERT_EQ(shown.type, SampleType::LEVELS);
  // (-0.5 + 3) / 2; clamping the inputs first would give 0.5.
  EXPECT_FLOAT_EQ(shown.levels[0], 1.25f);
}

}  // namespace
