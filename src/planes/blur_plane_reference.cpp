// The blur as plain scalar loops: the definition of its results. The fast
// path in blur_plane.cpp must match it bit for bit.
#include "planes/blur_plane.h"

#include <algorithm>
#include <cstddef>

#include "planes/blur_average.h"
#include "planes/blur_kernel.h"

namespace {

void blur_rows(const float *src, const float *weights, float *h_values, float *h_weights,
               int width, int height, const double *kernel, int rx) {
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // The window is cut at the plane's edges. With width 10 and rx 2, x = 0 sees pixels 0 to 2,
      // so f below is 5/3; x = 5 sees 3 to 7 and f is 1.
      const int lo = std::max(0, x - rx);
      const int hi = std::min(width - 1, x + rx);
      double sum_w = 0.0, sum_v = 0.0;
      for (int i = lo; i <= hi; ++i) {
        // The index keeps the kernel centred on x: i = x gives kernel[rx], also where the left
        // part of the window is cut off.
        double w = kernel[i - x + rx];
        if (weights) w *= static_cast<double>(weights[row + i]);
        // Adding in ascending i, in double, is part of the result's definition; another order
        // could round differently.
        sum_w += w;
        sum_v += w * static_cast<double>(src[row + i]);
      }
      // Counts the pixels inside the plane, whatever their weight: a masked pixel lowers sum_w but
      // does not raise f.
      const double f = static_cast<double>(2 * rx + 1) / (hi - lo + 1);
      store_average(sum_w, sum_v, f, &h_values[row + x], &h_weights[row + x]);
    }
  }
}

void blur_columns(const float *h_values, const float *h_weights, float *dest, float *dest_weights,
                  int width, int height, const double *kernel, int ry) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const size_t at = static_cast<size_t>(y) * width + x;
      // Decided by this row alone: the pixel stays 0 even when rows above or below have weight.
      if (h_weights[at] == 0.0f) {
        // A row window without weight has nothing to average.
        dest[at] = 0.0f;
        if (dest_weights) dest_weights[at] = 0.0f;
        continue;
      }
      const int lo = std::max(0, y - ry);
      const int hi = std::min(height - 1, y + ry);
      double sum_w = 0.0, sum_v = 0.0;
      for (int i = lo; i <= hi; ++i) {
        const size_t src_at = static_cast<size_t>(i) * width + x;
        // h_values holds averages, already divided by h_weights. Multiplying by that weight again
        // restores each row's share, so a row with little mask weight counts for little and one
        // with none adds nothing.
        const double w = kernel[i - y + ry] * static_cast<double>(h_weights[src_at]);
        sum_w += w;
        sum_v += w * static_cast<double>(h_values[src_at]);
      }
      const double f = static_cast<double>(2 * ry + 1) / (hi - lo + 1);
      store_average(sum_w, sum_v, f, &dest[at], dest_weights ? &dest_weights[at] : nullptr);
    }
  }
}

}  // namespace

void blur_plane_reference(float *dest, float *dest_weights, const float *src, float *scratch_values,
                float *scratch_weights, int width, int height, const float *weights, float xsigma,
                float ysigma, float progress_start, float progress_end,
                const ProgressFn &progress, const RowsDone &rows_done) {
  // One buffer serves both passes, so the vertical kernel may only be built once blur_rows has
  // finished with the horizontal one.
  double kernel[MAX_KERNEL_TAPS];

  const int rx = blur_radius(xsigma);
  make_blur_kernel(rx, kernel, xsigma);
  blur_rows(src, weights, scratch_values, scratch_weights, width, height, kernel, rx);
  report_progress(progress, (progress_start + progress_end) * 0.5);

  const int ry = blur_radius(ysigma);
  make_blur_kernel(ry, kernel, ysigma);
  blur_columns(scratch_values, scratch_weights, dest, dest_weights, width, height, kernel, ry);
  // Column by column, no row is final before the last column is done.
  if (rows_done) rows_done(0, height);
  report_progress(progress, progress_end);
}
