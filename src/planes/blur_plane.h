// Mask-weighted separable blur: a normalised convolution in which pixels of
// weight 0 neither pull their neighbours nor count towards the weights.
#pragma once

#include <functional>

#include "planes/progress.h"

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

// All planes are width x height and distinct. `dest_weights` and `weights`
// may be null (no weights wanted / every pixel has weight 1). Both sigmas
// must pass blur_sigma_is_valid. Reports progress at (start + end) / 2 after
// the horizontal pass and at `end` after the vertical one, always from the
// calling thread. Vectorised and spread over core_thread_count() threads.
// Stops between row blocks once core_work_wanted() is false and then leaves
// dest and dest_weights at 0; the rows handed to `rows_done` until then
// need not cover the plane.
void blur_plane(float *dest, float *dest_weights, const float *src, float *scratch_values,
                float *scratch_weights, int width, int height, const float *weights, const BlurWindow &window,
                float progress_start, float progress_end,
                const ProgressFn &progress, const RowsDone &rows_done = RowsDone());

// The same blur as straightforward scalar loops on the calling thread. Its
// rounding and order of additions define the results; blur_plane gives the
// same planes bit for bit.
void blur_plane_reference(float *dest, float *dest_weights, const float *src,
                          float *scratch_values, float *scratch_weights, int width, int height,
                          const float *weights, const BlurWindow &window, float progress_start,
                          float progress_end, const ProgressFn &progress,
                          const RowsDone &rows_done = RowsDone());
