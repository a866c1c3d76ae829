// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment's histograms of one image and its mask, kept
// between runs: with the blur on they cost a blur of every channel, and a
// run whose histograms read the same (blur, sigmas, wrapping, mask,
// channels) takes them instead, with the same result bit for bit. Only one
// run at a time may use a store.
#pragma once

#include <optional>

#include "core/color/level_histogram.h"
#include "core/settings/operation_settings.h"

// What an image's histograms read beside the image and its mask.
struct HistogramKey {
  int width;
  int height;
  int channels;  // those taken
  bool blur;
  float xsigma;  // with the blur on: its sigmas and whether the tile changes it
  float ysigma;
  bool wraps;
  bool masked;
};

HistogramKey histogram_key(const OperationSettings &settings, int width, int height, int channels, bool masked);

class KeptHistograms {
 public:
  // The kept histograms for `key`, or null.
  const ChannelHistograms *find(const HistogramKey &key) const;
  // Keeps the histograms of a run that took them to their end, in place of
  // those kept before.
  void keep(const HistogramKey &key, const ChannelHistograms &histograms);

 private:
  struct Kept {
    HistogramKey key;
    ChannelHistograms histograms;
  };
  std::optional<Kept> kept_;
};
