// SPDX-License-Identifier: GPL-3.0-or-later
// The template's histograms as pellisand:color-match's property text: every
// bit comes back, and text of another version or shape is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "hosts/gegl/histogram_text.h"

namespace {

// Bins of every kind a histogram may hold: zeros, shares that are not whole
// numbers, a subnormal, and NaN (a channel without weight divides by 0).
ChannelHistograms sample_histograms(int channels) {
  ChannelHistograms h;
  for (int c = 0; c < channels; ++c) {
    LevelBins bins{};
    for (int k = 0; k < LEVEL_BINS; ++k) bins[k] = k % 5 == 0 ? 0.0 : 1.0 / (3.0 + k + c * 7);
    bins[17] = std::numeric_limits<double>::denorm_min();
    bins[200] = -0.0;
    if (c == 1) bins.fill(std::nan(""));
    h.bins.push_back(bins);
    h.totals.push_back(c == 1 ? 0.0 : 1234.5678 + c);
  }
  return h;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(HistogramText, EveryBitComesBack) {
  for (int channels = 1; channels <= 4; ++channels) {
    SCOPED_TRACE(channels);
    const ChannelHistograms written = sample_histograms(channels);
    const std::string text = histograms_to_text(written);
    EXPECT_EQ(text.rfind("pellisand-histograms-1:" + std::to_string(channels) + ":", 0), 0u) << text.substr(0, 30);
    ChannelHistograms read;
    ASSERT_TRUE(histograms_from_text(text, &read));
    ASSERT_EQ(read.bins.size(), written.bins.size());
    ASSERT_EQ(read.totals.size(), written.totals.size());
    for (int c = 0; c < channels; ++c) {
      EXPECT_TRUE(same_bits(read.totals[c], written.totals[c])) << "channel " << c;
      for (int k = 0; k < LEVEL_BINS; ++k)
        ASSERT_TRUE(same_bits(read.bins[c][k], written.bins[c][k])) << "channel " << c << ", bin " << k;
    }
  }
}

TEST(HistogramText, RefusesTextOfAnotherVersionOrShape) {
  const std::string text = histograms_to_text(sample_histograms(3));
  const std::string body = text.substr(text.find(':', 23));
  std::string four = text, zero = text, five = text, broken = text;
  four[23] = '4';
  zero[23] = '0';
  five[23] = '5';
  broken[40] = '*';
  for (const std::string &refused :
       {std::string(), std::string("pellisand-histograms-2:3") + body, four, zero, five, broken,
        text.substr(0, text.size() - 4), text + "AAAA", std::string("pellisand-histograms-1:3")}) {
    SCOPED_TRACE(refused.substr(0, 40));
    ChannelHistograms kept = sample_histograms(1);
    EXPECT_FALSE(histograms_from_text(refused, &kept));
    EXPECT_EQ(kept.bins.size(), 1u) << "a refused text must leave the histograms as they were";
  }
}

}  // namespace
