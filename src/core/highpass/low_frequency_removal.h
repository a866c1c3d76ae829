// SPDX-License-Identifier: GPL-3.0-or-later
// Removes the slowly varying part of one channel in place and puts the
// channel's mean level back, as settings.correction and settings.strength
// say (see level_correction.h).
#pragma once

#include <cstddef>
#include <vector>

#include "core/highpass/channel_blur.h"
#include "core/highpass/periodic_surface.h"
#include "core/highpass/polynome_fit.h"
#include "core/highpass/polynome_sampling.h"
#include "core/highpass/sampling_generator.h"
#include "core/planes/core_status.h"
#include "core/planes/progress.h"
#include "core/settings/operation_settings.h"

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

// The Polynome's correction in three steps, so that one channel's fit can
// run beside the next channel's blur; correct_low_frequencies takes them one
// after the other.
struct SurfaceSamples {
  bool fit = false;  // false: too few valid pixels, the channel stays as it was
  int width = 0, height = 0;  // of the layer they were drawn from
  double mean = 0.0;
  std::vector<PolynomeSample> points;
};
struct FittedSurface {
  PolynomeFit polynome;
  PeriodicSurface periodic;  // on a tile
};

// Draws the channel's samples from its blur: the generator's next ones.
CoreStatus draw_surface_samples(const OperationSettings &settings, int width, int height, const ChannelBlur &blur,
                                SamplingGenerator *generator, SurfaceSamples *samples);
// Fits the surface to samples with `fit` set. It reads the samples alone
// and gives the same surface on any number of threads.
CoreStatus fit_surface(const OperationSettings &settings, const SurfaceSamples &samples, FittedSurface *surface);
// Corrects the plane by the fitted surface, restoring the samples' mean.
void correct_by_fitted_surface(const OperationSettings &settings, float *plane, int width, int height,
                               const SurfaceSamples &samples, const FittedSurface &surface, bool clamp);
