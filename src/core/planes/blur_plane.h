// SPDX-License-Identifier: GPL-3.0-or-later
// Mask-weighted separable blur: a normalised convolution in which pixels of
// weight 0 neither pull their neighbours nor count towards the weights.
#pragma once

#include <functional>

#include "core/planes/progress.h"

// Called with consecutive ranges of output rows first .. end - 1, in order
// and together covering the plane, each as soon as its rows are final, so
// that a caller can work through the result while the blur goes on. It runs
// on any of the core's threads, one call at a time, and must not call
// run_workers. May be empty.
using RowsDone = std::function<void(int first, int end)>;

// The blur's window along each axis, and what it meets at the plane's edges.
struct BlurWindow {
  float xsigma;
  float ysigma;
  // The plane is one tile of a repeating pattern: a window wraps around the
  // edges (each sample's index taken modulo the width or height, more than
  // once where the window is longer than the plane) and so always has its
  // 2r + 1 taps. Otherwise a window stops at the edges and is scaled up by
  // the taps it lost.
  bool tile = false;
};

// Whether the window's tile changes the blur: only a window reaching beyond
// the pixel itself meets the edges; one of radius 0 blurs alike either way.
bool blur_wraps(const BlurWindow &window);

// A blur's planes come in pairs, values and their weights. Each pair is a
// type of its own, built by name at the call, so that the look-alike
// pointers cannot trade places.

// The plane to blur. `weights` may be null: every pixel has weight 1.
struct BlurSource {
  explicit BlurSource(const float *values, const float *weights) : values(values), weights(weights) {}
  const float *values;
  const float *weights;
};

// Room for the horizontal pass's values and weights; both are overwritten.
struct BlurScratch {
  explicit BlurScratch(float *values, float *weights) : values(values), weights(weights) {}
  float *values;
  float *weights;
};

// Where the blurred plane goes. `weights` may be null: no weights wanted.
struct BlurResult {
  explicit BlurResult(float *values, float *weights) : values(values), weights(weights) {}
  float *values;
  float *weights;
};

// All planes are width x height and distinct.
struct BlurPlanes {
  int width;
  int height;
  BlurSource source;
  BlurScratch scratch;
  BlurResult result;
};

// The stretch of the progress bar the blur moves through. An empty `report`
// reports nowhere.
struct BlurProgress {
  float start;
  float end;
  ProgressFn report;
};

// Both sigmas must be finite and positive with radii of at most
// BLUR_RADIUS_LIMIT (as every sigma that passes blur_sigma_is_valid).
// Reports progress at (start + end) / 2 after the horizontal pass and at
// `end` after the vertical one, always from the calling thread. Vectorised and spread over
// core_thread_count() threads. Stops between row blocks once
// core_work_wanted() is false and then leaves the result's planes at 0; the
// rows handed to `rows_done` until then need not cover the plane.
void blur_plane(const BlurPlanes &planes, const BlurWindow &window, const BlurProgress &progress,
                const RowsDone &rows_done = RowsDone());

// The same blur as straightforward scalar loops on the calling thread. Its
// rounding and order of additions define the results; blur_plane gives the
// same planes bit for bit.
void blur_plane_reference(const BlurPlanes &planes, const BlurWindow &window, const BlurProgress &progress,
                          const RowsDone &rows_done = RowsDone());
