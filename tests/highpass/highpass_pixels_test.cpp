#include "highpass/highpass_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A constant channel equals its own low frequencies and its own mean, so v - v + mean gives v
// back, at the ends 0 and 255 too.
TEST(HighpassPixels, ConstantRgbaChannelsKeepTheirBytes) {
  // Alpha is filtered like the colours; fully opaque stays fully opaque.
  const uint8_t levels[4] = {0, 102, 200, 255};
  std::vector<uint8_t> source(20 * 15 * 4);
  for (size_t i = 0; i < source.size(); ++i) source[i] = levels[i % 4];
  for (int32_t method : {METHOD_GAUSS, METHOD_POLYNOME}) {
    OperationSettings settings = default_operation_settings();
    settings.method = method;
    settings.hp_xsigma = settings.hp_ysigma = 3.0f;
    settings.nsamples = 300;
    std::vector<uint8_t> pixels = source;
    SamplingGenerator generator;
    ASSERT_TRUE(highpass_pixels(pixels.data(), 20, 15, 4, 4, nullptr, settings, &generator, ProgressFn{}).ok);
    EXPECT_EQ(pixels, source) << "method " << method;
  }
}

// The method stays at its default, and the expected count holds only while that default is one
// that draws samples.
TEST(HighpassPixels, ChannelsContinueOneSampleSequence) {
  // Without a mask every draw pair is accepted: 3 channels x 20 samples take
  // 120 draws from one sequence, not 40 from a restarted one.
  std::vector<uint8_t> pixels(9 * 7 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
  OperationSettings settings = default_operation_settings();
  settings.hp_xsigma = settings.hp_ysigma = 1.0f;
  settings.nsamples = 20;
  // Both generators start in the same state, so equal states after the run mean that the run took
  // the same 120 draws.
  SamplingGenerator generator, expected;
  ASSERT_TRUE(highpass_pixels(pixels.data(), 9, 7, 3, 3, nullptr, settings, &generator, ProgressFn{}).ok);
  for (int i = 0; i < 120; ++i) draw_sample(&expected);
  EXPECT_EQ(generator.state, expected.state);
}

TEST(HighpassPixels, EachChannelOwnsItsShareOfTheBar) {
  std::vector<uint8_t> pixels(6 * 5 * 4, 128);
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_GAUSS;
  settings.hp_xsigma = settings.hp_ysigma = 1.0f;
  // Channel 1 of 4 owns 0.25 to 0.5: its blur reports 0.3125 and 0.375, and its end 0.5. Such
  // sixteenths are exact in binary, which allows the comparison without a tolerance.
  std::vector<double> positions;
  SamplingGenerator generator;
  ASSERT_TRUE(highpass_pixels(pixels.data(), 6, 5, 4, 4, nullptr, settings, &generator,
                              [&](double p) { positions.push_back(p); })
                  .ok);
  // Per channel: the blur's halfway and end, then the channel's end.
  EXPECT_EQ(positions, (std::vector<double>{0.0625, 0.125, 0.25, 0.3125, 0.375, 0.5, 0.5625, 0.625,
                                            0.75, 0.8125, 0.875, 1.0}));
}

}  // namespace
