// The high-pass over every channel of a layer held in memory.
#pragma once

#include <cstdint>

#include "highpass/sampling_generator.h"
#include "planes/core_status.h"
#include "planes/progress.h"
#include "plugin/filter_settings.h"

// `pixels` holds width x height pixels of `bpp` interleaved bytes, alpha
// included as a channel; `weights` (width x height, or null) weights the
// blur. Channel i owns the progress range i/bpp .. (i+1)/bpp. On failure the
// pixels may be partly processed and must not be written back.
CoreStatus highpass_pixels(uint8_t *pixels, int width, int height, int bpp, const float *weights,
                           const FilterSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress);
