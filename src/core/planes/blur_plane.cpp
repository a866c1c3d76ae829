// SPDX-License-Identifier: GPL-3.0-or-later
// The fast blur: the reference's arithmetic, reorganised. Each pass copies
// a stretch of its input (multiplied by its weights) into a zero-padded
// double buffer, so that every output, at a border or not, runs over the
// full 2r + 1 taps: a padded sample adds +0.0 to its pair, which changes no
// bit. On a tile the padding holds the wrapped samples instead, the very
// values the reference's wrapped window reads. The vector loop (blur_sums.h)
// then sums many neighbouring outputs at once, and the scalar tail that
// forms the averages is the reference's own. A pass whose windows are long
// goes by certified FFT instead (blur_fft_pass.h), with the same bits, where
// blur_pass_choice.h finds it faster.
#include "core/planes/blur_plane.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/planes/blur_average.h"
#include "core/planes/blur_fft_pass.h"
#include "core/planes/blur_kernel.h"
#include "core/planes/blur_pass_choice.h"
#include "core/planes/blur_sums.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"
#include "core/planes/wrapped_index.h"

namespace {

// Outputs per horizontal buffer, and columns and output rows per vertical
// task. The windows that the loops sweep stay within the L2 cache; the
// horizontal buffers are long, so that the 2r columns of padding around each
// are read again seldom. Vertical tasks are shorter, so that finished rows
// can be handed on while the pass goes on.
constexpr int ROW_CHUNK = 2048;
constexpr int STRIP = 4 * BLUR_GROUP;
constexpr int STRIP_ROWS = 512;

// All workers' buffers of one pass together stay below this, whatever the
// thread count, so that the blur's memory is its planes and little more.
constexpr size_t BUFFER_BUDGET = size_t(32) << 20;

// Workers for `tasks` tasks when each worker needs `doubles` doubles.
int workers_within_budget(int tasks, size_t doubles) {
  const size_t affordable = std::max<size_t>(1, BUFFER_BUDGET / (doubles * sizeof(double)));
  return static_cast<int>(
      std::min<size_t>(static_cast<size_t>(worker_count_for(tasks)), affordable));
}

int window_low(int p, int r) { return std::max(0, p - r); }
int window_high(int p, int r, int size) { return std::min(size - 1, p + r); }

// f = (2r + 1) / n for every position along an axis; 1 on a tile.
std::vector<double> border_factors(int size, int r, bool tile) {
  std::vector<double> f(static_cast<size_t>(size), 1.0);
  if (tile) return f;
  for (int p = 0; p < size; ++p)
    f[p] = static_cast<double>(2 * r + 1) / (window_high(p, r, size) - window_low(p, r) + 1);
  return f;
}

// The weight sums of every window when each sample inside the axis weighs
// `weight` (1 without weights): the reference's pairs in its order.
// Interior windows share one sum; border windows each have their own, but
// on a tile every window is whole.
std::vector<double> uniform_weight_sums(const double *kernel, int size, int r, double weight, bool tile,
                                        bool fused) {
  std::vector<double> sums(static_cast<size_t>(size));
  bool have_interior = false;
  double interior = 0.0;
  for (int p = 0; p < size; ++p) {
    const bool full = tile || (p - r >= 0 && p + r < size);
    if (full && have_interior) {
      sums[p] = interior;
      continue;
    }
    double sum = 0.0;
    for (int d = r; d >= 1; --d) {
      // On a tile both samples of every pair lie on the axis.
      const double left = full || p - d >= 0 ? weight : 0.0, right = full || p + d < size ? weight : 0.0;
      sum = blur_multiply_add(kernel[r + d], left + right, sum, fused);
    }
    sums[p] = blur_multiply_add(kernel[r], weight, sum, fused);
    if (full) {
      have_interior = true;
      interior = sums[p];
    }
  }
  return sums;
}

// A pass's buffers, each aligned to a cache line: a vector load that
// straddles two lines costs two.
class PassBuffers {
 public:
  void allocate(size_t values_size, bool with_weights, size_t sums_size) {
    values_.resize(values_size + SLACK);
    if (with_weights) weights_.resize(values_size + SLACK);
    sum_w_.resize(sums_size + SLACK);
    sum_v_.resize(sums_size + SLACK);
  }
  double *values() { return aligned(values_); }
  double *weights() { return aligned(weights_); }
  double *sum_w() { return aligned(sum_w_); }
  double *sum_v() { return aligned(sum_v_); }

 private:
  static constexpr size_t SLACK = 8;
  static double *aligned(std::vector<double> &v) {
    const size_t misplaced = reinterpret_cast<uintptr_t>(v.data()) % 64 / sizeof(double);
    return v.data() + (misplaced ? SLACK - misplaced : 0);
  }
  std::vector<double> values_, weights_, sum_w_, sum_v_;
};

// Positions first .. first + count - 1 of rows y0 .. y0 + lines - 1 as
// buffer rows of BLUR_GROUP doubles, one lane per row; zero in the lanes of
// absent rows and outside the plane, or there on a tile the samples at the
// wrapped positions. With `factors`, each sample is multiplied by the
// factor at its place (exact: two floats' product fits a double).
void fill_row_group(double *dest, const float *plane, const float *factors, int width, int y0, int lines, int first,
                    int count, bool tile) {
  const size_t start[BLUR_GROUP] = {
      static_cast<size_t>(y0) * width, static_cast<size_t>(y0 + (1 < lines ? 1 : 0)) * width,
      static_cast<size_t>(y0 + (2 < lines ? 2 : 0)) * width, static_cast<size_t>(y0 + (3 < lines ? 3 : 0)) * width};
  const auto sample = [&](int l, int x) {
    const size_t at = start[l] + static_cast<size_t>(x);
    return factors ? static_cast<double>(plane[at]) * static_cast<double>(factors[at]) : static_cast<double>(plane[at]);
  };
  // The stretch inside the plane, where every lane of a full group is a copy.
  const int inside_begin = std::min(count, std::max(0, -first));
  const int inside_end = std::max(inside_begin, std::min(count, width - first));
  for (int j = 0; j < count; ++j) {
    double *lanes = dest + static_cast<size_t>(j) * BLUR_GROUP;
    const int x = first + j;
    if (lines == BLUR_GROUP && j >= inside_begin && j < inside_end) {
      for (int l = 0; l < BLUR_GROUP; ++l) lanes[l] = sample(l, x);
    } else {
      const bool inside = x >= 0 && x < width;
      const int source = inside || !tile ? x : wrapped_index(x, width);
      for (int l = 0; l < BLUR_GROUP; ++l) lanes[l] = (l < lines && (inside || tile)) ? sample(l, source) : 0.0;
    }
  }
}

void blur_rows(const BlurSums &sums, const float *src, const float *weights, float *h_values,
               float *h_weights, int width, int height, const double *kernel, int rx, bool tile, bool fused) {
  const int taps = 2 * rx + 1;
  const int chunk = std::min(ROW_CHUNK, width);
  const std::vector<double> f = border_factors(width, rx, tile);
  // Without weights the weight sums do not depend on the row.
  const std::vector<double> kernel_sums =
      weights ? std::vector<double>() : uniform_weight_sums(kernel, width, rx, 1.0, tile, fused);

  // Allocated here, so that a shortage is met on the calling thread.
  const int groups = (height + BLUR_GROUP - 1) / BLUR_GROUP;
  const size_t values_size = static_cast<size_t>(chunk + 2 * rx) * BLUR_GROUP;
  const size_t sums_size = static_cast<size_t>(chunk) * BLUR_GROUP;
  const int workers = workers_within_budget(groups, 2 * values_size + 2 * sums_size);
  std::vector<PassBuffers> buffers(static_cast<size_t>(workers));
  for (PassBuffers &b : buffers) b.allocate(values_size, weights != nullptr, sums_size);

  TaskQueue tasks(groups);
  run_workers(workers, [&](int worker) {
    PassBuffers &b = buffers[worker];
    for (int group; core_work_wanted() && (group = tasks.take()) >= 0;) {
      const int y0 = group * BLUR_GROUP;
      const int lines = std::min(BLUR_GROUP, height - y0);
      for (int x0 = 0; x0 < width; x0 += chunk) {
        const int n = std::min(chunk, width - x0);
        fill_row_group(b.values(), src, weights, width, y0, lines, x0 - rx, n + 2 * rx, tile);
        sums.window_sums(kernel, taps, b.values(), n, b.sum_v());
        if (weights) {
          fill_row_group(b.weights(), weights, nullptr, width, y0, lines, x0 - rx, n + 2 * rx, tile);
          sums.window_sums(kernel, taps, b.weights(), n, b.sum_w());
        }
        for (int l = 0; l < lines; ++l) {
          const size_t row = static_cast<size_t>(y0 + l) * width;
          for (int o = 0; o < n; ++o) {
            const int x = x0 + o;
            const size_t i = static_cast<size_t>(o) * BLUR_GROUP + l;
            store_average(weights ? b.sum_w()[i] : kernel_sums[x], b.sum_v()[i], f[x],
                          &h_values[row + x], &h_weights[row + x]);
          }
        }
      }
    }
  });
}

// Rows first .. first + count - 1 of columns x0 .. x0 + STRIP - 1, as
// STRIP / BLUR_GROUP groups of `group_size` doubles, each a column of buffer
// rows with one lane per column; zero outside the plane, or there on a tile
// the rows at the wrapped positions. With `factors`, each sample is
// multiplied by the factor at its place, as above.
void fill_column_groups(double *dest, size_t group_size, const float *plane, const float *factors, int width,
                        int height, int x0, int columns, int first, int count, bool tile) {
  for (int j = 0; j < count; ++j) {
    const int y = tile ? wrapped_index(first + j, height) : first + j;
    double *row = dest + static_cast<size_t>(j) * BLUR_GROUP;
    const size_t line = static_cast<size_t>(y >= 0 && y < height ? y : 0) * width + x0;
    const auto sample = [&](int c) {
      return factors ? static_cast<double>(plane[line + c]) * static_cast<double>(factors[line + c])
                     : static_cast<double>(plane[line + c]);
    };
    for (int g = 0; g < STRIP / BLUR_GROUP; ++g) {
      double *lanes = row + g * group_size;
      if (y >= 0 && y < height && (g + 1) * BLUR_GROUP <= columns) {
        for (int l = 0; l < BLUR_GROUP; ++l) lanes[l] = sample(g * BLUR_GROUP + l);
      } else {
        for (int l = 0; l < BLUR_GROUP; ++l) {
          const int c = g * BLUR_GROUP + l;
          lanes[l] = (y >= 0 && y < height && c < columns) ? sample(c) : 0.0;
        }
      }
    }
  }
}

// Hands the vertical pass's rows on to RowsDone in order: a block of rows
// once all its strips are done and every block above it has been handed on.
// Whichever worker finishes a block hands on what is ready; the others go
// on with their tasks meanwhile.
class RowHandover {
 public:
  RowHandover(const RowsDone &rows_done, int blocks, int strips, int block_rows, int height)
      : rows_done_(rows_done), blocks_(blocks), block_rows_(block_rows), height_(height),
        remaining_(new std::atomic<int>[static_cast<size_t>(blocks)]) {
    for (int b = 0; b < blocks; ++b) remaining_[b].store(strips, std::memory_order_relaxed);
  }

  void strip_done(int block) {
    if (!rows_done_) return;
    if (remaining_[block].fetch_sub(1, std::memory_order_acq_rel) == 1) hand_on_ready_blocks();
  }

  // After the pass, on the calling thread: whatever is left, every block now done.
  void finish() {
    if (!rows_done_) return;
    std::lock_guard<std::mutex> lock(handing_);
    hand_on_locked();
  }

 private:
  // Once stopped, nothing is ready any more: so the workers' loop below
  // ends instead of taking the lock again and again for a block that is
  // never handed on.
  bool next_ready() const {
    if (stopped_.load(std::memory_order_acquire)) return false;
    const int next = next_.load(std::memory_order_acquire);
    return next < blocks_ && remaining_[next].load(std::memory_order_acquire) == 0;
  }

  // A blur stopped during a hand-on hands on no more, though other blocks
  // may have finished meanwhile: their rows are about to be cleared.
  void hand_on_locked() {
    for (; next_ready(); next_.fetch_add(1, std::memory_order_release)) {
      if (!core_work_wanted()) {
        stopped_.store(true, std::memory_order_release);
        return;
      }
      const int first = next_.load(std::memory_order_relaxed) * block_rows_;
      rows_done_(first, std::min(height_, first + block_rows_));
    }
  }

  void hand_on_ready_blocks() {
    // A block finished while another worker held the lock is seen by that
    // worker's loop or by the look once more after it let go.
    while (next_ready()) {
      std::unique_lock<std::mutex> lock(handing_, std::try_to_lock);
      if (!lock.owns_lock()) return;
      hand_on_locked();
    }
  }

  const RowsDone &rows_done_;
  const int blocks_, block_rows_, height_;
  std::unique_ptr<std::atomic<int>[]> remaining_;
  std::atomic<int> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex handing_;
};

// `uniform_rows`: every row of h_weights is the same (there were no
// weights). Strips of columns whose horizontal weight equals the common
// interior value then take their weight sums from a table.
void blur_columns(const BlurSums &sums, const float *h_values, const float *h_weights, float *dest,
                  float *dest_weights, int width, int height, const double *kernel, int ry,
                  bool uniform_rows, bool tile, bool fused, const RowsDone &rows_done) {
  const int taps = 2 * ry + 1;
  const std::vector<double> f = border_factors(height, ry, tile);

  const float common = h_weights[width / 2];
  const std::vector<double> scaled_sums = uniform_rows
      ? uniform_weight_sums(kernel, height, ry, static_cast<double>(common), tile, fused)
      : std::vector<double>();

  const int strips = (width + STRIP - 1) / STRIP;
  const int strip_rows = std::min(STRIP_ROWS, height);
  const int blocks = (height + strip_rows - 1) / strip_rows;
  const size_t group_size = static_cast<size_t>(strip_rows + 2 * ry) * BLUR_GROUP;
  const size_t values_size = group_size * (STRIP / BLUR_GROUP);
  const size_t sums_size = static_cast<size_t>(strip_rows) * STRIP;
  const int workers = workers_within_budget(strips * blocks, 2 * values_size + 2 * sums_size);
  std::vector<PassBuffers> buffers(static_cast<size_t>(workers));
  for (PassBuffers &b : buffers) b.allocate(values_size, true, sums_size);

  // Task numbers run through the strips of one block before the next block,
  // so the blocks finish roughly from the top down.
  RowHandover handover(rows_done, blocks, strips, strip_rows, height);
  TaskQueue tasks(strips * blocks);
  run_workers(workers, [&](int worker) {
    PassBuffers &b = buffers[worker];
    for (int task; core_work_wanted() && (task = tasks.take()) >= 0;) {
      const int x0 = (task % strips) * STRIP;
      const int columns = std::min(STRIP, width - x0);
      const int y0 = (task / strips) * strip_rows;
      const int rows = std::min(strip_rows, height - y0);
      bool scaled_strip = uniform_rows;
      for (int c = 0; c < columns && scaled_strip; ++c) scaled_strip = h_weights[x0 + c] == common;

      fill_column_groups(b.values(), group_size, h_values, h_weights, width, height, x0, columns, y0 - ry,
                         rows + 2 * ry, tile);
      if (!scaled_strip)
        fill_column_groups(b.weights(), group_size, h_weights, nullptr, width, height, x0, columns, y0 - ry,
                           rows + 2 * ry, tile);
      // The sums of every group first, then the averages row by row, so that
      // the planes are read and written a cache line at a time.
      const size_t sums_size = static_cast<size_t>(rows) * BLUR_GROUP;
      for (int g = 0; g * BLUR_GROUP < columns; ++g) {
        const size_t offset = g * group_size;
        sums.window_sums(kernel, taps, b.values() + offset, rows, b.sum_v() + g * sums_size);
        if (!scaled_strip)
          sums.window_sums(kernel, taps, b.weights() + offset, rows, b.sum_w() + g * sums_size);
      }
      for (int j = 0; j < rows; ++j) {
        const int y = y0 + j;
        const size_t row = static_cast<size_t>(y) * width + x0;
        // Whole groups four outputs at a time, a partial last group as below.
        const int whole = scaled_strip && common == 0.0f ? 0 : columns / BLUR_GROUP * BLUR_GROUP;
        double scaled_w[BLUR_GROUP];
        if (scaled_strip)
          for (double &w : scaled_w) w = scaled_sums[y];
        for (int c = 0; c < whole; c += BLUR_GROUP) {
          const size_t at = row + c;
          const size_t i = (c / BLUR_GROUP) * sums_size + static_cast<size_t>(j) * BLUR_GROUP;
          store_four_averages(scaled_strip ? scaled_w : b.sum_w() + i, b.sum_v() + i, f[y],
                              &dest[at], dest_weights ? &dest_weights[at] : nullptr);
          if (scaled_strip) continue;
          for (int l = 0; l < BLUR_GROUP; ++l)
            if (h_weights[at + l] == 0.0f) {
              dest[at + l] = 0.0f;
              if (dest_weights) dest_weights[at + l] = 0.0f;
            }
        }
        for (int c = whole; c < columns; ++c) {
          const size_t at = row + c;
          // A scaled strip's horizontal weights are all `common`.
          if (scaled_strip ? common == 0.0f : h_weights[at] == 0.0f) {
            // A row window without weight has nothing to average.
            dest[at] = 0.0f;
            if (dest_weights) dest_weights[at] = 0.0f;
            continue;
          }
          const size_t i =
              (c / BLUR_GROUP) * sums_size + static_cast<size_t>(j) * BLUR_GROUP + c % BLUR_GROUP;
          store_average(scaled_strip ? scaled_sums[y] : b.sum_w()[i], b.sum_v()[i], f[y], &dest[at],
                        dest_weights ? &dest_weights[at] : nullptr);
        }
      }
      handover.strip_done(task / strips);
    }
  });
  handover.finish();
}

// What a stopped blur leaves: planes of 0, in which no pixel counts, so that
// a caller that goes on before it asks core_work_wanted() reads no garbage.
void clear_result(float *dest, float *dest_weights, int width, int height) {
  parallel_rows(height, width, [&](int first, int end) {
    const size_t from = static_cast<size_t>(first) * width, to = static_cast<size_t>(end) * width;
    std::fill(dest + from, dest + to, 0.0f);
    if (dest_weights) std::fill(dest_weights + from, dest_weights + to, 0.0f);
  });
}

}  // namespace

bool blur_wraps(const BlurWindow &window) {
  return window.tile && (blur_radius(window.xsigma) > 0 || blur_radius(window.ysigma) > 0);
}

void blur_plane(const BlurPlanes &planes, const BlurWindow &window, const BlurProgress &progress,
                const RowsDone &rows_done) {
  const int width = planes.width, height = planes.height;
  float *dest = planes.result.values, *dest_weights = planes.result.weights;
  const SimdPath path = active_simd_path();
  if (path == SimdPath::scalar) {
    blur_plane_reference(planes, window, progress, rows_done);
    if (!core_work_wanted()) clear_result(dest, dest_weights, width, height);
    return;
  }
  const BlurSums &sums = blur_sums_for(path);
  const bool fused = simd_path_fuses(path);
  const bool weighted = planes.source.weights != nullptr;
  const int threads = core_thread_count();
  // Sized by the radius, up to BLUR_RADIUS_LIMIT's 6001 taps.
  std::vector<double> kernel;

  const int rx = blur_radius(window.xsigma);
  kernel.resize(static_cast<size_t>(2 * rx + 1));
  make_blur_kernel(rx, kernel.data(), window.xsigma);
  if (blur_pass_uses_fft({rx, width, height, weighted, window.tile, threads})) {
    const std::vector<double> f = border_factors(width, rx, window.tile);
    const std::vector<double> uniform_sums =
        weighted ? std::vector<double>() : uniform_weight_sums(kernel.data(), width, rx, 1.0, window.tile, fused);
    blur_pass_fft({planes.source.values, planes.source.weights, planes.scratch.values, planes.scratch.weights,
                   height, width, static_cast<size_t>(width), 1, kernel.data(), rx, window.tile, fused, f.data(),
                   uniform_sums.data(), false, false, &sums});
  } else {
    blur_rows(sums, planes.source.values, planes.source.weights, planes.scratch.values, planes.scratch.weights,
              width, height, kernel.data(), rx, window.tile, fused);
  }
  report_progress(progress.report, (progress.start + progress.end) * 0.5);
  if (!core_work_wanted()) {
    clear_result(dest, dest_weights, width, height);
    return;
  }

  const int ry = blur_radius(window.ysigma);
  kernel.resize(static_cast<size_t>(2 * ry + 1));
  make_blur_kernel(ry, kernel.data(), window.ysigma);
  // Without weights every row of the horizontal weights is the same, and
  // the vertical pass's weight sums follow from the kernel's.
  if (blur_pass_uses_fft({ry, height, width, weighted, window.tile, threads})) {
    const std::vector<double> f = border_factors(height, ry, window.tile);
    blur_pass_fft({planes.scratch.values, planes.scratch.weights, dest, dest_weights, width, height, 1,
                   static_cast<size_t>(width), kernel.data(), ry, window.tile, fused, f.data(), nullptr, !weighted,
                   true, &sums});
    // Column by column, no row is final before the last column is done.
    if (rows_done && core_work_wanted()) rows_done(0, height);
  } else {
    blur_columns(sums, planes.scratch.values, planes.scratch.weights, dest, dest_weights, width, height,
                 kernel.data(), ry, !weighted, window.tile, fused, rows_done);
  }
  if (!core_work_wanted()) clear_result(dest, dest_weights, width, height);
  report_progress(progress.report, progress.end);
}
