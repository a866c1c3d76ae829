// The fast blur: the reference's arithmetic, reorganised. Each pass copies
// a stretch of its input into a zero-padded double buffer, so that every
// output, at a border or not, runs over the full 2r + 1 taps: the padding
// adds +0.0 to sums that start at +0.0, which changes no bit. The vector
// loops (blur_sums.h) then sum many neighbouring outputs at once, and the
// scalar tail that forms the averages is the reference's own.
#include "planes/blur_plane.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "planes/blur_average.h"
#include "planes/blur_kernel.h"
#include "planes/blur_sums.h"
#include "planes/core_threads.h"

namespace {

// Outputs per horizontal buffer: the buffer's window stays in the L1 cache.
constexpr int ROW_CHUNK = 2048;
// Columns per vertical strip, and output rows per vertical task: the strip's
// window of 2r + 1 rows stays in the L2 cache.
constexpr int STRIP = BLUR_SUMS_BLOCK;
constexpr int STRIP_ROWS = 512;

int round_up(int n, int multiple) { return (n + multiple - 1) / multiple * multiple; }

int window_low(int p, int r) { return std::max(0, p - r); }
int window_high(int p, int r, int size) { return std::min(size - 1, p + r); }

// f = (2r + 1) / n for every position along an axis.
std::vector<double> border_factors(int size, int r) {
  std::vector<double> f(static_cast<size_t>(size));
  for (int p = 0; p < size; ++p)
    f[p] = static_cast<double>(2 * r + 1) / (window_high(p, r, size) - window_low(p, r) + 1);
  return f;
}

// The weight sums when every tap weight is kernel[t]: the taps inside the
// axis, added in the reference's order. Interior windows share one sum;
// border windows each have their own.
std::vector<double> window_sums(const double *kernel, int size, int r) {
  std::vector<double> sums(static_cast<size_t>(size));
  bool have_interior = false;
  double interior = 0.0;
  for (int p = 0; p < size; ++p) {
    const int lo = window_low(p, r), hi = window_high(p, r, size);
    const bool full = lo == p - r && hi == p + r;
    if (full && have_interior) {
      sums[p] = interior;
      continue;
    }
    double sum = 0.0;
    for (int i = lo; i <= hi; ++i) sum += kernel[i - p + r];
    sums[p] = sum;
    if (full) have_interior = true, interior = sum;
  }
  return sums;
}

// dest[j] = line[first + j] for j < count, 0 where that lies outside 0 .. size-1.
void fill_padded(double *dest, const float *line, int size, int first, int count) {
  for (int j = 0; j < count; ++j) {
    const int i = first + j;
    dest[j] = (i >= 0 && i < size) ? static_cast<double>(line[i]) : 0.0;
  }
}

struct RowBuffers {
  std::vector<double> values, weights, sum_w, sum_v;
};

void blur_rows(const BlurSums &sums, const float *src, const float *weights, float *h_values,
               float *h_weights, int width, int height, const double *kernel, int rx) {
  const int taps = 2 * rx + 1;
  const int chunk = std::min(ROW_CHUNK, round_up(width, BLUR_SUMS_BLOCK));
  const std::vector<double> f = border_factors(width, rx);
  // Without weights the weight sums do not depend on the row.
  const std::vector<double> kernel_sums = weights ? std::vector<double>() : window_sums(kernel, width, rx);

  // Allocated here, so that a shortage is met on the calling thread.
  const int workers = worker_count_for(height);
  std::vector<RowBuffers> buffers(static_cast<size_t>(workers));
  for (RowBuffers &b : buffers) {
    b.values.resize(static_cast<size_t>(chunk + 2 * rx));
    if (weights) b.weights.resize(b.values.size());
    b.sum_w.resize(static_cast<size_t>(chunk));
    b.sum_v.resize(static_cast<size_t>(chunk));
  }

  TaskQueue rows(height);
  run_workers(workers, [&](int worker) {
    RowBuffers &b = buffers[worker];
    for (int y; (y = rows.take()) >= 0;) {
      const size_t row = static_cast<size_t>(y) * width;
      for (int x0 = 0; x0 < width; x0 += chunk) {
        const int n = std::min(chunk, width - x0);
        const int outputs = round_up(n, BLUR_SUMS_BLOCK);
        fill_padded(b.values.data(), src + row, width, x0 - rx, outputs + 2 * rx);
        if (weights) {
          fill_padded(b.weights.data(), weights + row, width, x0 - rx, outputs + 2 * rx);
          sums.weighted(kernel, taps, b.values.data(), b.weights.data(), 1, outputs, b.sum_w.data(),
                        b.sum_v.data());
        } else {
          sums.unweighted(kernel, taps, b.values.data(), 1, outputs, b.sum_v.data());
        }
        for (int o = 0; o < n; ++o) {
          const int x = x0 + o;
          store_average(weights ? b.sum_w[o] : kernel_sums[x], b.sum_v[o], f[x], &h_values[row + x],
                        &h_weights[row + x]);
        }
      }
    }
  });
}

struct StripBuffers {
  std::vector<double> values, weights, sum_w, sum_v;
};

// Rows first - r .. first + count + r - 1 of columns x0 .. x0 + STRIP - 1
// as doubles, STRIP per row; zero outside the plane.
void fill_strip(double *dest, const float *plane, int width, int height, int x0, int columns,
                int first, int count) {
  for (int j = 0; j < count; ++j, dest += STRIP) {
    const int y = first + j;
    const bool inside = y >= 0 && y < height;
    const float *line = plane + static_cast<size_t>(inside ? y : 0) * width + x0;
    for (int c = 0; c < STRIP; ++c)
      dest[c] = (inside && c < columns) ? static_cast<double>(line[c]) : 0.0;
  }
}

// `uniform_rows`: every row of h_weights is the same (there were no
// weights). Columns whose horizontal weight equals the common interior value
// then take the kernel scaled by it once, and their weight sums from a table.
void blur_columns(const BlurSums &sums, const float *h_values, const float *h_weights, float *dest,
                  float *dest_weights, int width, int height, const double *kernel, int ry,
                  bool uniform_rows) {
  const int taps = 2 * ry + 1;
  const std::vector<double> f = border_factors(height, ry);

  const float common = h_weights[width / 2];
  std::vector<double> scaled, scaled_sums;
  if (uniform_rows) {
    scaled.resize(static_cast<size_t>(taps));
    for (int t = 0; t < taps; ++t) scaled[t] = kernel[t] * static_cast<double>(common);
    scaled_sums = window_sums(scaled.data(), height, ry);
  }

  const int strips = (width + STRIP - 1) / STRIP;
  const int strip_rows = std::min(STRIP_ROWS, height);
  const int blocks = (height + strip_rows - 1) / strip_rows;
  const int workers = worker_count_for(strips * blocks);
  std::vector<StripBuffers> buffers(static_cast<size_t>(workers));
  for (StripBuffers &b : buffers) {
    b.values.resize(static_cast<size_t>(strip_rows + 2 * ry) * STRIP);
    b.weights.resize(b.values.size());
    b.sum_w.resize(STRIP);
    b.sum_v.resize(STRIP);
  }

  TaskQueue tasks(strips * blocks);
  run_workers(workers, [&](int worker) {
    StripBuffers &b = buffers[worker];
    for (int task; (task = tasks.take()) >= 0;) {
      const int x0 = (task % strips) * STRIP;
      const int columns = std::min(STRIP, width - x0);
      const int y0 = (task / strips) * strip_rows;
      const int rows = std::min(strip_rows, height - y0);
      bool scaled_strip = uniform_rows;
      for (int c = 0; c < columns && scaled_strip; ++c) scaled_strip = h_weights[x0 + c] == common;

      fill_strip(b.values.data(), h_values, width, height, x0, columns, y0 - ry, rows + 2 * ry);
      if (!scaled_strip)
        fill_strip(b.weights.data(), h_weights, width, height, x0, columns, y0 - ry, rows + 2 * ry);
      for (int j = 0; j < rows; ++j) {
        const size_t window = static_cast<size_t>(j) * STRIP;
        if (scaled_strip)
          sums.unweighted(scaled.data(), taps, b.values.data() + window, STRIP, STRIP, b.sum_v.data());
        else
          sums.weighted(kernel, taps, b.values.data() + window, b.weights.data() + window, STRIP,
                        STRIP, b.sum_w.data(), b.sum_v.data());
        const int y = y0 + j;
        for (int c = 0; c < columns; ++c) {
          const size_t at = static_cast<size_t>(y) * width + x0 + c;
          if (h_weights[at] == 0.0f) {
            // A row window without weight has nothing to average.
            dest[at] = 0.0f;
            if (dest_weights) dest_weights[at] = 0.0f;
            continue;
          }
          store_average(scaled_strip ? scaled_sums[y] : b.sum_w[c], b.sum_v[c], f[y], &dest[at],
                        dest_weights ? &dest_weights[at] : nullptr);
        }
      }
    }
  });
}

}  // namespace

void blur_plane(float *dest, float *dest_weights, const float *src, float *scratch_values,
                float *scratch_weights, int width, int height, const float *weights, float xsigma,
                float ysigma, float progress_start, float progress_end,
                const ProgressFn &progress) {
  const BlurSums &sums = blur_sums_for(active_simd_path());
  double kernel[MAX_KERNEL_TAPS];

  const int rx = blur_radius(xsigma);
  make_blur_kernel(rx, kernel, xsigma);
  blur_rows(sums, src, weights, scratch_values, scratch_weights, width, height, kernel, rx);
  report_progress(progress, (progress_start + progress_end) * 0.5);

  const int ry = blur_radius(ysigma);
  make_blur_kernel(ry, kernel, ysigma);
  blur_columns(sums, scratch_values, scratch_weights, dest, dest_weights, width, height, kernel, ry,
               weights == nullptr);
  report_progress(progress, progress_end);
}
