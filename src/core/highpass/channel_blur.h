// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass's blur of one channel, and what the removal of its low
// frequencies reads of it: apart from the rest, so that a blur can be kept
// and read again by a later run (see blurred_planes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/planes/blur_plane.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// A pixel counts as valid where the blur saw at least this much mask weight.
constexpr float VALID_BLUR_WEIGHT = 0.0625f;

struct ChannelBlur {
  const float *values = nullptr;
  const float *weights = nullptr;  // 0 at the excluded pixels
  int64_t valid = 0;               // pixels of weight at least VALID_BLUR_WEIGHT
  double sum = 0.0;                // of their values, added in pixel order
};

// The window the settings give the high-pass's blur.
BlurWindow highpass_window(const OperationSettings &settings);

// Blurs `plane` (weighted by `weights`, which may be null) into `result` and
// fills `blur` with it. The pixels at `excluded` (ascending indices, or
// null), whose samples were set aside with weight 0, get blurred weight 0 so
// that they count in neither the mean nor the samples. Returns cancelled()
// once core_work_wanted() is false; the result is then of no use.
CoreStatus blur_channel(const OperationSettings &settings, const float *plane, int width, int height,
                        const float *weights, BlurScratch scratch, BlurResult result, const BlurProgress &progress,
                        const std::vector<size_t> *excluded, ChannelBlur *blur);
