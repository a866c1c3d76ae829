// SPDX-License-Identifier: GPL-3.0-or-later
// The blur as plain scalar loops: the definition of its results. The fast
// path in blur_plane.cpp must match it bit for bit.
#include "core/planes/blur_plane.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/planes/blur_average.h"
#include "core/planes/blur_kernel.h"
#include "core/planes/blur_window_sums.h"
#include "core/planes/simd_path.h"

namespace {

// A tile's windows lose no taps.
double border_factor(int p, int r, int size, bool tile) {
  if (tile) return 1.0;
  const int lo = std::max(0, p - r), hi = std::min(size - 1, p + r);
  return static_cast<double>(2 * r + 1) / (hi - lo + 1);
}

void blur_rows(const float *src, const float *weights, float *h_values, float *h_weights, int width, int height,
               const double *kernel, int rx, bool tile, bool fused) {
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      double sum_w, sum_v;
      blur_window_sums(src + row, weights ? weights + row : nullptr, x, width, 1, kernel, rx, tile, fused,
                       &sum_w, &sum_v);
      store_average(sum_w, sum_v, border_factor(x, rx, width, tile), &h_values[row + x], &h_weights[row + x]);
    }
  }
}

void blur_columns(const float *h_values, const float *h_weights, float *dest, float *dest_weights, int width,
                  int height, const double *kernel, int ry, bool tile, bool fused) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const size_t at = static_cast<size_t>(y) * width + x;
      if (h_weights[at] == 0.0f) {
        // A row window without weight has nothing to average.
        dest[at] = 0.0f;
        if (dest_weights) dest_weights[at] = 0.0f;
        continue;
      }
      double sum_w, sum_v;
      blur_window_sums(h_values + x, h_weights + x, y, height, static_cast<size_t>(width), kernel, ry, tile,
                       fused, &sum_w, &sum_v);
      store_average(sum_w, sum_v, border_factor(y, ry, height, tile), &dest[at],
                    dest_weights ? &dest_weights[at] : nullptr);
    }
  }
}

}  // namespace

void blur_plane_reference(const BlurPlanes &planes, const BlurWindow &window, const BlurProgress &progress,
                          const RowsDone &rows_done) {
  const bool fused = simd_path_fuses(active_simd_path());
  // Sized by the radius, up to BLUR_RADIUS_LIMIT's 6001 taps.
  std::vector<double> kernel;

  const int rx = blur_radius(window.xsigma);
  kernel.resize(static_cast<size_t>(2 * rx + 1));
  make_blur_kernel(rx, kernel.data(), window.xsigma);
  blur_rows(planes.source.values, planes.source.weights, planes.scratch.values, planes.scratch.weights, planes.width,
            planes.height, kernel.data(), rx, window.tile, fused);
  report_progress(progress.report, (progress.start + progress.end) * 0.5);

  const int ry = blur_radius(window.ysigma);
  kernel.resize(static_cast<size_t>(2 * ry + 1));
  make_blur_kernel(ry, kernel.data(), window.ysigma);
  blur_columns(planes.scratch.values, planes.scratch.weights, planes.result.values, planes.result.weights,
               planes.width, planes.height, kernel.data(), ry, window.tile, fused);
  // Column by column, no row is final before the last column is done.
  if (rows_done) rows_done(0, planes.height);
  report_progress(progress.report, progress.end);
}
