// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/color_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/settings/operation_settings.h"

namespace {

// Checks match_pixels_to_template, which changes a layer's levels, channel by channel, so that
// their distribution follows a template's. Small images are built as bytes with optional weights,
// run through matched and compared with bytes worked out beforehand. The later tests use computed
// patterns and compare two runs that must agree. Refused sigmas and progress reports are tested by
// calling the function directly.
struct Image {
  int width;
  int height;
  int bpp;
  std::vector<uint8_t> bytes;
  std::vector<float> weights;  // empty: no mask
};

Image grey(int width, int height, std::vector<uint8_t> bytes, std::vector<float> weights = {}) {
  return Image{width, height, 1, std::move(bytes), std::move(weights)};
}

Image grey_row(std::vector<uint8_t> bytes, std::vector<float> weights = {}) {
  // Read before the call below, as bytes may already have been moved from when the other arguments
  // are evaluated.
  const int width = static_cast<int>(bytes.size());
  return grey(width, 1, std::move(bytes), std::move(weights));
}

OperationSettings color_settings(bool blur = false, float sigma = 2.0f) {
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_COLOR;
  settings.color_blur = blur ? 1 : 0;
  settings.color_xsigma = settings.color_ysigma = sigma;
  return settings;
}

// A null pointer tells the matching that there is no mask and all pixels count in full.
const float *weights_of(const Image &image) {
  return image.weights.empty() ? nullptr : image.weights.data();
}

// The matching overwrites the layer, so it is taken by value: callers can reuse their image or
// pass it as its own template. One bpp serves both images, so the template must have as many
// channels as the layer.
std::vector<uint8_t> matched(Image layer, const Image &templ,
                             const OperationSettings &settings = color_settings()) {
  const CoreStatus status = match_pixels_to_template(
      layer.bytes.data(), layer.width, layer.height, weights_of(layer), templ.bytes.data(),
      templ.width, templ.height, weights_of(templ), layer.bpp, settings, ProgressFn());
  EXPECT_TRUE(status.ok) << status.message;
  return layer.bytes;
}

using Bytes = std::vector<uint8_t>;

// Shares of pixels are matched, not counts, so the sizes may differ. Half the layer is at 3 or
// below and half the template at 2 or below, so 3 becomes 2. The 6s complete the layer and take
// the template's brightest level, 4.
TEST(MatchPixels, WorkedExampleWithATemplateOfAnotherSize) {
  const Image layer = grey(4, 2, {0, 1, 2, 3, 6, 6, 6, 6});
  const Image templ = grey(2, 2, {0, 2, 4, 4});
  EXPECT_EQ(matched(layer, templ), (Bytes{0, 1, 2, 2, 4, 4, 4, 4}));
}

// Pins the exact rounding: matched to itself, the row keeps 10 to 127 and 200, while 128 to 199
// come out one higher, so 150 becomes 151. A change in how levels are binned or interpolated shows
// here first.
TEST(MatchPixels, TheLayerAsItsOwnTemplate) {
  Bytes bytes;
  for (int b = 10; b <= 200; ++b) bytes.push_back(static_cast<uint8_t>(b));
  const Image layer = grey_row(bytes);
  const Bytes result = matched(layer, layer);
  for (int b = 10; b <= 200; ++b) {
    // The highest byte keeps its level: it takes the template's brightest.
    const int expected = b <= 127 || b == 200 ? b : b + 1;
    EXPECT_EQ(result[b - 10], expected) << "byte " << b;
  }
}

struct WholeChannelCase {
  // Becomes part of the test's name through the generator below, so it must be unique and made of
  // letters and digits.
  const char *name;
  Image layer;
  Image templ;
  Bytes expected;
};

class WholeChannel : public testing::TestWithParam<WholeChannelCase> {};

TEST_P(WholeChannel, Matches) {
  EXPECT_EQ(matched(GetParam().layer, GetParam().templ), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MatchPixels, WholeChannel,
    testing::Values(
        // One layer bin: everything below it shares the sum 0, everything from
        // it up the sum 1, the layer's brightest, which takes the template's
        // brightest level.
        WholeChannelCase{"FlatLayer", grey(3, 2, Bytes(6, 77)), grey_row({0, 2, 4, 4}),
                         Bytes(6, 4)},
        WholeChannelCase{"TemplateInTheTopBin", grey_row({0, 10, 128, 200}),
                         grey(2, 3, Bytes(6, 255)), Bytes(4, 255)},
        // Every level, the layer's top bin included, goes to the template's only one.
        WholeChannelCase{"TemplateInTheBottomBin", grey_row({10, 50, 100, 200}),
                         grey(3, 3, Bytes(9, 0)), Bytes{0, 0, 0, 0}}),
    [](const testing::TestParamInfo<WholeChannelCase> &info) { return info.param.name; });

TEST(MatchPixels, MaskedLayerPixelsDoNotCountButAreRemapped) {
  const Image templ = grey_row({100, 100, 200, 200});
  const Bytes bytes = {10, 250, 20, 250};
  // Only 10 and 20 count: 10 holds half the weight and takes 100, 20 completes it and takes 200.
  // The masked 250s lie above both and are remapped to 200 as well.
  EXPECT_EQ(matched(grey_row(bytes, {1, 0, 1, 0}), templ), (Bytes{100, 200, 200, 200}));
  // Without the mask, 10 and 20 together make up just the lower half, so both become 100.
  EXPECT_EQ(matched(grey_row(bytes), templ), (Bytes{100, 200, 100, 200}));
}

TEST(MatchPixels, MaskedTemplatePixelsDoNotCount) {
  const Image layer = grey_row({10, 20, 30, 40});
  // With 200 masked out, 100 is the template's only level and the layer gathers there. The third
  // byte lands one step higher, at 101, just as it lands at 201 without the mask.
  EXPECT_EQ(matched(layer, grey_row({100, 200}, {1, 0})), (Bytes{100, 100, 101, 100}));
  EXPECT_EQ(matched(layer, grey_row({100, 200})), (Bytes{100, 100, 201, 200}));
}

// With no weight there is no distribution to match, whether it is the layer's or the template's
// that is empty. This counts as success, since matched expects an ok status.
TEST(MatchPixels, AChannelWhoseWeightsAddUpToZeroIsLeftAsItWas) {
  const Bytes bytes = {10, 20, 30, 40};
  const Image templ = grey_row({100, 200});
  EXPECT_EQ(matched(grey_row(bytes, {0, 0, 0, 0}), templ), bytes);
  EXPECT_EQ(matched(grey_row(bytes), grey_row({100, 200}, {0, 0})), bytes);
}

// A 16 x 16 checkerboard of black and white against a template at byte 100.
// Unblurred, black holds half the weight and meets the template's middle;
// blurred, every level lies near 0.5, black falls below all of them and keeps
// level 0, while the table is still applied to the unblurred levels. White,
// the layer's brightest, takes the template's brightest level either way.
TEST(MatchPixels, BlurShapesTheHistogramsButTheUnblurredLevelsAreRemapped) {
  Bytes board(16 * 16);
  // Pixels whose x + y is odd are white, which gives 128 of each colour.
  for (int i = 0; i < 16 * 16; ++i) board[i] = ((i % 16 + i / 16) % 2) ? 255 : 0;
  const Image layer = grey(16, 16, board);
  const Image templ = grey(5, 3, Bytes(15, 100));

  Bytes blurred = board;
  for (uint8_t &b : blurred) b = b ? 100 : 0;
  EXPECT_EQ(matched(layer, templ, color_settings(false)), Bytes(board.size(), 100));
  EXPECT_EQ(matched(layer, templ, color_settings(true, 2.0f)), blurred);
}

// The same arguments give the same image, and different seeds keep layer and template apart.
// Weights are multiples of 1/255 from 0 to 1, the steps of an 8-bit mask.
Image pattern(int width, int height, int bpp, int seed, bool masked) {
  Image image{width, height, bpp, Bytes(static_cast<size_t>(width) * height * bpp), {}};
  for (size_t i = 0; i < image.bytes.size(); ++i)
    image.bytes[i] = static_cast<uint8_t>((i * (37 + seed) + i * i / 7 + seed * 13) % 256);
  if (masked) {
    image.weights.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.weights.size(); ++i)
      image.weights[i] = static_cast<float>(((i * 53 + seed) % 256) / 255.0);
  }
  return image;
}

// The mask has one weight per pixel for all channels together, so the single channel takes it over
// whole.
Image channel_of(const Image &image, int c) {
  Image channel{image.width, image.height, 1, {}, image.weights};
  for (size_t i = c; i < image.bytes.size(); i += image.bpp) channel.bytes.push_back(image.bytes[i]);
  return channel;
}

// Runs four channels at once and then each alone as a grey image. Equal bytes show that no channel
// influences another and that the fourth gets no special treatment.
TEST(MatchPixels, EveryChannelAlphaIncludedIsMatchedOnItsOwn) {
  for (bool blur : {false, true}) {
    const Image layer = pattern(9, 7, 4, 1, true);
    const Image templ = pattern(5, 11, 4, 2, true);
    const Bytes result = matched(layer, templ, color_settings(blur, 1.5f));
    for (int c = 0; c < 4; ++c) {
      const Bytes alone = matched(channel_of(layer, c), channel_of(templ, c), color_settings(blur, 1.5f));
      for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(result[i * 4 + c], alone[i]) << "blur " << blur << " channel " << c << " pixel " << i;
    }
    // Guards against an empty success: a matching that changed nothing would also pass the
    // comparison above.
    EXPECT_NE(result, layer.bytes);
  }
}

// Pixels of weight 0 changed to other levels: with the blur respecting the
// weights, the histograms and so the table stay as they were.
Image with_masked_pixels_set(Image image, uint8_t level) {
  // Pixel and byte share an index here, so this suits images of one channel. An image without a
  // mask comes back unchanged.
  for (size_t i = 0; i < image.weights.size(); ++i)
    if (image.weights[i] == 0.0f) image.bytes[i] = level;
  return image;
}

// The image must already have weights, as they are indexed without a check. The condition is a
// plain function pointer, so a lambda passed here cannot capture anything.
Image with_mask_zero_where(Image image, bool (*outside)(int x, int y)) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (outside(x, y)) image.weights[static_cast<size_t>(y) * image.width + x] = 0.0f;
  return image;
}

TEST(MatchPixels, WithBlurMaskedPixelsNeitherCountNorPullTheirNeighbours) {
  const OperationSettings blur = color_settings(true, 1.5f);
  const Image layer = with_mask_zero_where(pattern(12, 10, 1, 7, true), [](int x, int) { return x < 4; });
  const Image templ = with_mask_zero_where(pattern(9, 7, 1, 8, true), [](int, int y) { return y < 3; });
  const Bytes expected = matched(layer, templ, blur);

  // The template's masked pixels appear nowhere in the result, so all of it must stay equal.
  EXPECT_EQ(matched(layer, with_masked_pixels_set(templ, 255), blur), expected);
  // The layer's masked pixels are remapped too, now from 255 instead of their old byte. They may
  // differ, so only pixels with weight are compared.
  const Bytes other_layer = matched(with_masked_pixels_set(layer, 255), templ, blur);
  for (size_t i = 0; i < expected.size(); ++i)
    if (layer.weights[i] != 0.0f) {
      EXPECT_EQ(other_layer[i], expected[i]) << i;
    }
}

// With a sigma of 0.1 the blur's kernel shrinks to its centre, so the blurred path must return the
// levels as they were and end in the same bytes.
TEST(MatchPixels, AOneTapBlurGivesTheUnblurredResult) {
  const Image layer = pattern(12, 8, 4, 3, true);
  const Image templ = pattern(7, 9, 4, 4, true);
  EXPECT_EQ(matched(layer, templ, color_settings(true, 0.1f)), matched(layer, templ));
}

// Calls the function directly, because matched expects success.
TEST(MatchPixels, SigmasTheBlurCannotTakeAreRefusedWithoutTouchingThePixels) {
  Image layer = grey_row({10, 20});
  const Image templ = grey_row({30, 40});
  // Zero, a negative value, and one above the largest sigma the blur accepts.
  for (float sigma : {0.0f, -1.0f, 2000.0f}) {
    const CoreStatus status = match_pixels_to_template(
        layer.bytes.data(), 2, 1, nullptr, templ.bytes.data(), 2, 1, nullptr, 1,
        color_settings(true, sigma), ProgressFn());
    EXPECT_FALSE(status.ok) << sigma;
    // The refusal has to come before the first write, as the layer is changed in place and has no
    // copy to go back to.
    EXPECT_EQ(layer.bytes, (Bytes{10, 20}));
  }
}

TEST(MatchPixels, EachBlurReportsHalfwayAndTheEnd) {
  std::vector<double> positions;
  const ProgressFn record = [&](double position) { positions.push_back(position); };
  Image layer = pattern(4, 4, 4, 5, false);
  const Image templ = pattern(3, 3, 4, 6, false);
  match_pixels_to_template(layer.bytes.data(), 4, 4, nullptr, templ.bytes.data(), 3, 3, nullptr, 4,
                           color_settings(true, 1.0f), record);
  std::vector<double> expected;
  // Four channels, each blurred once in the layer and once in the template, make eight blurs. The
  // position starts again with each of them and does not rise over the whole run.
  for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {0.5, 1.0});
  EXPECT_EQ(positions, expected);

  positions.clear();
  match_pixels_to_template(layer.bytes.data(), 4, 4, nullptr, templ.bytes.data(), 3, 3, nullptr, 4,
                           color_settings(false), record);
  // Progress comes from the blur alone, so without it the callback is not called at all.
  EXPECT_TRUE(positions.empty());
}

}  // namespace
