// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/visible_part.h"

#include <gtest/gtest.h>

namespace {

// 4 x 3 pixels of two channels; byte = 10 * row + column, twice.
LayerImage numbered() {
  LayerImage image = make_layer_image(4, 3, 2);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 2; ++c) image.bytes[(y * 4 + x) * 2 + c] = static_cast<uint8_t>(10 * y + x);
  return image;
}

struct PartCase {
  int x, y, width, height;
  std::vector<uint8_t> expected;
};

TEST(VisiblePart, CopiesTheRectangleClippedToTheImage) {
  const PartCase cases[] = {
      {1, 1, 2, 2, {11, 11, 12, 12, 21, 21, 22, 22}},
      {3, 2, 5, 5, {23, 23}},  // beyond the right and bottom edges
      {-1, -2, 2, 3, {0, 0}},  // beyond the left and top edges
      {4, 0, 1, 1, {}},        // wholly outside
  };
  const LayerImage image = numbered();
  for (const PartCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    EXPECT_EQ(visible_part(image, c.x, c.y, c.width, c.height), c.expected);
  }
}

TEST(VisiblePart, ShowsLevelsAsTheirNearestBytesClamped) {
  LayerImage image = make_level_image(3, 1, 1, true);
  const float levels[3] = {-0.5f, 0.5f, 3.0f};  // a float layer's levels may leave 0..1
  for (int i = 0; i < 3; ++i) image.levels[i] = levels[i];
  EXPECT_EQ(visible_part(image, 0, 0, 3, 1), (std::vector<uint8_t>{0, 128, 255}));
}

}  // namespace
