// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass over every channel of a layer held in memory.
#pragma once

#include <cstdint>

#include "core/highpass/blurred_planes.h"
#include "core/highpass/sampling_generator.h"
#include "core/planes/core_status.h"
#include "core/planes/progress.h"
#include "core/settings/operation_settings.h"

// `pixels` holds width x height pixels of `bpp` interleaved bytes, alpha
// included as a channel; `weights` (width x height, or null) weights the
// blur. Only the first `processed` channels are computed; the others keep
// their bytes. Channel i owns the progress range i/bpp .. (i+1)/bpp. On
// failure the pixels may be partly processed and must not be written back.
// `kept` (or null) holds blurs of these pixels and weights from earlier runs
// and keeps this run's.
CoreStatus highpass_pixels(uint8_t *pixels, int width, int height, int bpp, int processed,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress, BlurredPlanes *kept = nullptr);

// The same over interleaved float levels. Levels of integer precisions
// stay within 0..1; `unbounded` (float precisions) writes them as computed.
CoreStatus highpass_levels(float *levels, int width, int height, int channels, int processed, bool unbounded,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress, BlurredPlanes *kept = nullptr);
