// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/highpass_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/highpass/low_frequency_removal.h"
#include "core/planes/channel_conversion.h"

namespace {

// Runs the high-pass over small interleaved byte layers and checks the bytes, the sample sequence,
// the progress positions and the failure status. highpass_pixels works through the channels with
// one SamplingGenerator, which it advances, so the order in which channels draw samples is part of
// the result. The reference for the Polynome is built from read_channel, remove_low_frequencies
// and write_channel, called in that order for one channel after another.
TEST(HighpassPixels, ConstantRgbaChannelsKeepTheirBytes) {
  // Alpha is filtered like the colours; fully opaque stays fully opaque.
  const uint8_t levels[4] = {0, 102, 200, 255};
  std::vector<uint8_t> source(20 * 15 * 4);
  // Each channel is flat, so its low frequencies and its mean both equal its level, and the
  // correction gives the level back: 102 - 102 + 102 = 102.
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

TEST(HighpassPixels, ChannelsContinueOneSampleSequence) {
  // Without a mask every draw pair is accepted: 3 channels x 20 samples take
  // 120 draws from one sequence, not 40 from a restarted one.
  std::vector<uint8_t> pixels(9 * 7 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
  OperationSettings settings = default_operation_settings();
  settings.hp_xsigma = settings.hp_ysigma = 1.0f;
  settings.nsamples = 20;
  // Both generators start in the same default state, so equal states at the end mean that equally
  // many draws were taken.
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
  std::vector<double> positions;
  SamplingGenerator generator;
  ASSERT_TRUE(highpass_pixels(pixels.data(), 6, 5, 4, 4, nullptr, settings, &generator,
                              [&](double p) { positions.push_back(p); })
                  .ok);
  // Per channel: the blur's halfway and end, then the channel's end.
  EXPECT_EQ(positions, (std::vector<double>{0.0625, 0.125, 0.25, 0.3125, 0.375, 0.5, 0.5625, 0.625,
                                            0.75, 0.8125, 0.875, 1.0}));
}

// The Polynome fits a channel while the next one blurs; the result must be
// that of each channel corrected alone, in order, from the same generator.
TEST(HighpassPixels, PolynomeChannelsEqualEachChannelCorrectedAlone) {
  constexpr int W = 48, H = 36, BPP = 3;
  std::vector<uint8_t> source(W * H * BPP);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < BPP; ++c)
        source[(y * W + x) * BPP + c] = static_cast<uint8_t>(60 + x * (c + 1) + y * 2 + (x * 7 + y * 13 + c * 5) % 23);
  std::vector<float> mask(W * H);
  // The left quarter, columns 0 to 11 of 48, has weight 0 and the rest has weight 1.
  for (int i = 0; i < W * H; ++i) mask[i] = (i % W) < W / 4 ? 0.0f : 1.0f;
  struct Case {
    const char *name;
    bool tile;
    bool masked;
  };
  // The mask and the tiling are each tried alone, not together.
  for (const Case &c : {Case{"polynome", false, false}, Case{"polynome, mask", false, true},
                        Case{"periodic surface", true, false}}) {
    OperationSettings settings = default_operation_settings();
    settings.method = METHOD_POLYNOME;
    settings.hp_xsigma = settings.hp_ysigma = 4.0f;
    settings.nsamples = 400;
    settings.tile = c.tile;
    const float *weights = c.masked ? mask.data() : nullptr;

    std::vector<uint8_t> expected = source;
    // Declared outside the loop so that each channel goes on drawing where the one before stopped.
    // A new generator per channel would give channels 1 and 2 other samples, and so another fit.
    SamplingGenerator alone;
    std::vector<float> plane(W * H), work(4 * W * H);
    // One allocation is cut into the four work planes of W * H floats that remove_low_frequencies
    // takes.
    float *const planes[4] = {&work[0], &work[W * H], &work[2 * W * H], &work[3 * W * H]};
    for (int i = 0; i < BPP; ++i) {
      read_channel(H, plane.data(), W, expected.data(), W * BPP, BPP, i);
      ASSERT_TRUE(remove_low_frequencies(settings, plane.data(), W, H, weights, planes, 0.0f, 1.0f, &alone,
                                         ProgressFn{})
                      .ok);
      // Only the bytes of channel i are written, so the next pass of the loop still reads its own
      // channel as it was in the source.
      write_channel(H, expected.data(), i, W, W * BPP, BPP, plane.data());
    }

    std::vector<uint8_t> pixels = source;
    SamplingGenerator generator;
    std::vector<double> positions;
    ASSERT_TRUE(highpass_pixels(pixels.data(), W, H, BPP, BPP, weights, settings, &generator,
                                [&](double p) { positions.push_back(p); })
                    .ok);
    // Without this, the comparison below would also hold if neither way of running changed the
    // layer.
    EXPECT_NE(pixels, source) << c.name;
    EXPECT_EQ(pixels, expected) << c.name;
    // The fit of one channel overlaps the blur of the next, but the draws must still come in
    // channel order and in the same number.
    EXPECT_EQ(generator.state, alone.state) << c.name;
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << c.name << ": the bar never goes back";
    // Calling back() on an empty vector is undefined, so the test has to stop here if no position
    // was reported.
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 1.0) << c.name;
  }
}

// A fit that fails stops the run with its message, whichever channel it was.
TEST(HighpassPixels, AFailedFitBesideTheNextBlurFailsTheRun) {
  std::vector<uint8_t> pixels(16 * 12 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 29);
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_POLYNOME;
  settings.hp_xsigma = settings.hp_ysigma = 2.0f;
  // The sample count is the same for all three channels, so the first channel's fit already has
  // too few, while there is still a next channel to blur.
  settings.nsamples = 5;  // fewer than the polynome's terms
  SamplingGenerator generator;
  const CoreStatus status = highpass_pixels(pixels.data(), 16, 12, 3, 3, nullptr, settings, &generator, ProgressFn{});
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("fewer measurements"), std::string::npos) << status.message;
}

}  // namespace
