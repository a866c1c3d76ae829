// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/kept_histograms.h"

#include "core/planes/blur_plane.h"

// Stores one set of histograms under a key made from the settings they depend on, and hands it
// back while the key stays equal. The pixels and mask are not compared, only whether there is a
// mask, so a store must not be used across changes to either.
HistogramKey histogram_key(const OperationSettings &settings, int width, int height, int channels, bool masked) {
  HistogramKey key{width, height, channels, settings.color_blur, 0.0f, 0.0f, false, masked};
  // Without the blur its sigmas and the tile change nothing.
  if (settings.color_blur) {
    key.xsigma = settings.color_xsigma;
    key.ysigma = settings.color_ysigma;
    key.wraps = blur_wraps({settings.color_xsigma, settings.color_ysigma, settings.tile});
  }
  return key;
}

const ChannelHistograms *KeptHistograms::find(const HistogramKey &key) const {
  if (!kept_) return nullptr;
  const HistogramKey &k = kept_->key;
  const bool same = k.width == key.width && k.height == key.height && k.channels == key.channels &&
                    k.blur == key.blur && k.xsigma == key.xsigma && k.ysigma == key.ysigma && k.wraps == key.wraps &&
                    k.masked == key.masked;
  return same ? &kept_->histograms : nullptr;
}

// Overwrites the single entry, so a pointer obtained earlier from find must not be used for the
// old histograms after this.
void KeptHistograms::keep(const HistogramKey &key, const ChannelHistograms &histograms) {
  kept_ = Kept{key, histograms};
}
