// Removes the slowly varying part of one channel in place and puts the
// channel's mean level back, as settings.correction and settings.strength
// say (see level_correction.h).
#pragma once

#include <cstddef>
#include <vector>

#include "highpass/channel_blur.h"
#include "highpass/sampling_generator.h"
#include "planes/core_status.h"
#include "planes/progress.h"
#include "settings/operation_settings.h"

// `work` holds four width x height planes: the blur's scratch pair, then the
// blurred values and the blurred weights. `weights` may be null. The channel
// is left as it was when too few pixels are valid; a failed fit is returned
// with its message and also leaves the channel as it was, as does cancelled()
// once core_work_wanted() is false. New levels are clamped to 0..1 unless
// `clamp` is false (float precisions). The pixels at `excluded` (ascending
// indices, or null), whose samples were set aside with weight 0, count in
// neither the mean nor the samples.
CoreStatus remove_low_frequencies(const OperationSettings &settings, float *plane, int width,
                                  int height, const float *weights, float *const work[4],
                                  float progress_start, float progress_end,
                                  SamplingGenerator *generator, const ProgressFn &progress, bool clamp = true,
                                  const std::vector<size_t> *excluded = nullptr);

// The same once the channel is blurred: `blur` is what blur_channel gave for
// this plane and its weights, then or in an earlier run. Reports
// `progress_end` when done.
CoreStatus correct_low_frequencies(const OperationSettings &settings, float *plane, int width, int height,
                                   const ChannelBlur &blur, float progress_end, SamplingGenerator *generator,
                                   const ProgressFn &progress, bool clamp = true);
