// SPDX-License-Identifier: GPL-3.0-or-later
// The certified pass. Per batch of lines: gather a = m * v (exact in
// double) and, with general weights, m; convolve both with the kernel by
// FFT, zero-padded (or, on a tile, over the wrapped extension of
// length + 2r) so that the cyclic transform computes the linear windows;
// then for every output bound how far the FFT's sums can be from the
// reference's and keep the float only where the whole interval rounds to it.
//
// The bound (docs/exact-fft-blur.md has it term by term): the FFT's sums
// are within C ||a||_2 of the exact convolution (fft_error.h), and the
// reference's double sums within gamma_{2r+4} max|a| of it in any order of
// addition, fused or not (the taps of a window sum to at most 1); so
// e_v = C ||a||_2 + gamma max|a|, and e_w likewise with the weights. The
// reference's quotient fl(fl(f sv) / fl(f sw)) is then within
// E = 1.001 (e_v + |q| e_w) / (sw - e_w) + 8u |q| of q = sv / sw, and where
// float(q - E) and float(q + E) have the same bits, rounding being
// monotone, so has the reference's.
#include "core/planes/blur_fft_pass.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/planes/blur_sums.h"
#include "core/planes/blur_window_sums.h"
#include "core/planes/core_threads.h"
#include "core/planes/fft_error.h"
#include "core/planes/fft_lines.h"

namespace {

// Lines per transform batch.
constexpr int LANES = 8;
// All workers' buffers together stay below this, as the direct pass's do
// (the batch tool's memory estimate counts on it).
constexpr size_t BUFFER_BUDGET = size_t(32) << 20;

std::atomic<uint64_t> certified_total{0}, exact_zeros_total{0}, recomputed_total{0};

// The float both ends of [q - e, q + e] round to, and whether they agree:
// by bits, since -0 and +0 compare equal but are different results. The
// ends are widened by 2u (|q| + e), more than their own rounding can take
// back, so that the interval tested holds [q - e, q + e]. Branch-free, so
// that the loops calling it are vectorised.
inline bool certify(double q, double e, float *out) {
  const double wide = e + 2.0 * DOUBLE_UNIT * (std::fabs(q) + e) + 1e-300;
  const double lo = q - wide, hi = q + wide;
  const float a = static_cast<float>(lo), b = static_cast<float>(hi);
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  *out = a;
  return (std::fabs(lo) <= DBL_MAX) & (std::fabs(hi) <= DBL_MAX) & (x == y);
}

// What the gather learns of one line of a batch.
struct LaneFacts {
  bool direct;  // a NaN, infinity or negative weight: every sample by the direct sum
  double norm_a, max_a, norm_m, max_m;
  double line_weight;
};

// The sum of squares, the largest magnitude and whether all are finite, of
// one gathered line: four partial sums side by side, so that the loop is
// vectorised. A partial sum may round differently from one sum in order;
// the caller's widening covers that.
struct LineStats {
  double squares = 0.0, max = 0.0;
  bool finite = true;
};

LineStats line_stats(const double *x, int count) {
  double squares[4] = {}, max[4] = {}, poison[4] = {};
  const int blocks = count / 4 * 4;
  for (int j = 0; j < blocks; j += 4)
    for (int k = 0; k < 4; ++k) {
      const double v = x[j + k];
      squares[k] += v * v;
      max[k] = std::max(max[k], std::fabs(v));
      poison[k] += v - v;  // NaN for a NaN or an infinity, else 0
    }
  for (int j = blocks; j < count; ++j) {
    const double v = x[j];
    squares[0] += v * v;
    max[0] = std::max(max[0], std::fabs(v));
    poison[0] += v - v;
  }
  LineStats stats;
  stats.squares = (squares[0] + squares[1]) + (squares[2] + squares[3]);
  stats.max = std::max(std::max(max[0], max[1]), std::max(max[2], max[3]));
  stats.finite = (poison[0] + poison[1]) + (poison[2] + poison[3]) == 0.0;
  return stats;
}

// Samples waiting to be recomputed together, one per lane of the vector loop.
struct Pending {
  int count = 0;
  int line[BLUR_GROUP], position[BLUR_GROUP];
};

struct Scratch {
  std::vector<double> window_values, window_weights;  // 2r + 1 buffer rows of BLUR_GROUP
  std::vector<double> sum_values, sum_weights;
  AlignedDoubles a, m;
  AlignedComplex spectra;
  // Prefix counts of nonzero samples per lane, over the line padded by r
  // zeros on each side (on a tile, over the wrapped extension), so that
  // every window's count is P[q + 2r + 1] - P[q].
  std::vector<int> nonzero_a, nonzero_m;
  // The vector recompute's copy of each lane's samples and weights (1
  // without weights), padded alike with zeros, so that a window is read
  // from there rather than across the plane (a row per tap along columns).
  std::vector<float> line_values, line_weights;
  // Each lane's outputs and outcomes before they are stored, lane after lane.
  std::vector<float> lane_values, lane_weights;
  std::vector<uint8_t> lane_outcomes;
};

class FftPass {
 public:
  explicit FftPass(const LinePass &p) : p_(p) {
    const int n = p.length, r = p.r;
    ext_ = p.tile ? n + 2 * r : n;
    counts_size_ = static_cast<size_t>(n) + 2 * static_cast<size_t>(r) + 1;
    // Taps beyond the line's other end meet only zeros: leave them out, so
    // that a short line needs no long transform.
    const int reach = p.tile ? r : std::min(r, n - 1);
    n_fft_ = fast_fft_length(p.tile ? ext_ : n + reach);
    double spectrum_error;
    spectrum_ = kernel_spectrum(p.kernel + (r - reach), reach, n_fft_, &spectrum_error);
    c_ = convolution_error_factor(n_fft_, spectrum_error);
    // The direct sum of 2r + 1 products in any order, fused or not, and the
    // kernel's sum over a window, at most 1 + (2r + 1)u.
    gamma_ = static_cast<double>(rounding_gamma(2.0L * r + 4.0L, DOUBLE_UNIT));
    kernel_mass_ = 1.0 + 1e-9;
    general_weights_ = p.weights && !p.weights_constant_along_lines;
    if (p.weights_constant_along_lines) window_kernel_sums();
  }

  void run() {
    const FftLines &plans = FftLines::get(n_fft_, LANES);
    const int batches = (p_.lines + LANES - 1) / LANES;
    const size_t per_worker = sizeof(double) * LANES * n_fft_ * (general_weights_ ? 2 : 1) +
                              sizeof(std::complex<double>) * LANES * (n_fft_ / 2 + 1) +
                              sizeof(int) * LANES * counts_size_ * (general_weights_ ? 2 : 1) +
                              (2 * sizeof(float) + 1) * LANES * p_.length +
                              (p_.sums ? 2 * sizeof(float) * LANES * counts_size_ : 0) +
                              sizeof(double) * 2 * BLUR_GROUP * (2 * p_.r + 1);
    const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(worker_count_for(batches)),
                                                          std::max<size_t>(1, BUFFER_BUDGET / per_worker)));
    // Allocated here, so that a shortage is met on the calling thread.
    std::vector<Scratch> scratch(static_cast<size_t>(workers));
    for (Scratch &s : scratch) {
      s.a = aligned_doubles(static_cast<size_t>(LANES) * n_fft_);
      if (general_weights_) s.m = aligned_doubles(static_cast<size_t>(LANES) * n_fft_);
      s.spectra = aligned_complex(static_cast<size_t>(LANES) * (n_fft_ / 2 + 1));
      s.nonzero_a.resize(LANES * counts_size_);
      if (general_weights_) s.nonzero_m.resize(LANES * counts_size_);
      s.lane_values.resize(static_cast<size_t>(LANES) * p_.length);
      s.lane_weights.resize(static_cast<size_t>(LANES) * p_.length);
      s.lane_outcomes.resize(static_cast<size_t>(LANES) * p_.length);
      if (p_.sums) {
        s.line_values.assign(LANES * counts_size_, 0.0f);
        // Weights of 1 on the line, 0 on the padding; with weights, the gather writes them.
        s.line_weights.assign(LANES * counts_size_, 0.0f);
        const int pad = p_.tile ? 0 : p_.r;
        for (int l = 0; l < LANES; ++l)
          std::fill_n(s.line_weights.begin() + l * counts_size_ + pad, ext_, 1.0f);
        s.window_values.resize(static_cast<size_t>(2 * p_.r + 1) * BLUR_GROUP);
        s.window_weights.resize(static_cast<size_t>(2 * p_.r + 1) * BLUR_GROUP);
        s.sum_values.resize(BLUR_GROUP);
        s.sum_weights.resize(BLUR_GROUP);
      }
    }
    TaskQueue tasks(batches);
    run_workers(workers, [&](int worker) {
      Scratch &s = scratch[worker];
      Counts counts{};
      for (int batch; core_work_wanted() && (batch = tasks.take()) >= 0;) {
        const int first = batch * LANES, count = std::min(LANES, p_.lines - first);
        LaneFacts facts[LANES];
        gather(first, count, s, facts);
        convolve(plans, s.a.get(), s.spectra.get());
        if (general_weights_) convolve(plans, s.m.get(), s.spectra.get());
        write(first, count, s, facts, &counts);
      }
      certified_total += counts.certified;
      exact_zeros_total += counts.exact_zeros;
      recomputed_total += counts.recomputed;
    });
  }

 private:
  struct Counts {
    uint64_t certified, exact_zeros, recomputed;
  };

  // The kernel's sum over each position's window, in long double from
  // prefix sums, rounded once.
  void window_kernel_sums() {
    const int n = p_.length, r = p_.r;
    std::vector<long double> prefix(static_cast<size_t>(2 * r + 2), 0.0L);
    for (int j = 0; j <= 2 * r; ++j) prefix[j + 1] = prefix[j] + p_.kernel[j];
    kernel_sums_.resize(static_cast<size_t>(n));
    for (int q = 0; q < n; ++q) {
      const int lo = p_.tile ? -r : std::max(-r, -q), hi = p_.tile ? r : std::min(r, n - 1 - q);
      kernel_sums_[q] = static_cast<double>(prefix[r + hi + 1] - prefix[r + lo]);
    }
  }

  size_t sample_at(int line, int position) const {
    return static_cast<size_t>(line) * p_.line_step + static_cast<size_t>(position) * p_.pos_step;
  }

  // Each lane's line into its transform's input, a = m v and, with general
  // weights, m, then what the bound needs of it. The samples are read in
  // runs of positions (wrapped on a tile), each lane's run at once along
  // rows and the lanes side by side along columns, where they are adjacent.
  void gather(int first, int count, Scratch &s, LaneFacts *facts) const {
    double *a = s.a.get(), *m = s.m.get();
    int good_weights[LANES] = {};
    for (int l = 0; l < LANES; ++l) {
      facts[l] = LaneFacts{true, 0.0, 0.0, 0.0, 0.0, 1.0};
      if (l < count && p_.weights) facts[l].line_weight = p_.weights[sample_at(first + l, 0)];
    }
    const int pad = p_.tile ? 0 : p_.r;
    // Lane l's gathered samples from j on, `run` of them: along a row they follow
    // each other in the plane; along columns one is taken at a time.
    const auto gather_at = [&](int l, int j, int position, int run) {
      const size_t lane = static_cast<size_t>(l) * n_fft_ + j, copy = l * counts_size_ + pad + j;
      return gather_run(sample_at(first + l, position), run, facts[l].line_weight, a + lane,
                        general_weights_ ? m + lane : nullptr, p_.sums ? s.line_values.data() + copy : nullptr,
                        p_.sums ? s.line_weights.data() + copy : nullptr);
    };
    for (int j = 0; j < ext_;) {
      const int position = p_.tile ? wrapped_index(j - p_.r, p_.length) : j;
      const int run = std::min(ext_ - j, p_.length - position);
      if (p_.pos_step == 1) {
        for (int l = 0; l < count; ++l) good_weights[l] += gather_at(l, j, position, run);
      } else {
        for (int k = 0; k < run; ++k)
          for (int l = 0; l < count; ++l) good_weights[l] += gather_at(l, j + k, position + k, 1);
      }
      j += run;
    }
    for (int l = 0; l < LANES; ++l) {
      LaneFacts &f = facts[l];
      double *lane_a = a + static_cast<size_t>(l) * n_fft_;
      double *lane_m = general_weights_ ? m + static_cast<size_t>(l) * n_fft_ : nullptr;
      if (l < count) {
        const LineStats stats_a = line_stats(lane_a, ext_);
        f.direct = !stats_a.finite || (p_.weights && good_weights[l] != ext_);
        f.norm_a = widened_norm(stats_a.squares);
        f.max_a = stats_a.max;
        if (lane_m) {
          const LineStats stats_m = line_stats(lane_m, ext_);
          f.norm_m = widened_norm(stats_m.squares);
          f.max_m = stats_m.max;
        }
        nonzero_prefix(lane_a, s.nonzero_a.data() + l * counts_size_);
        if (lane_m) nonzero_prefix(lane_m, s.nonzero_m.data() + l * counts_size_);
      }
      // A lane left to the direct sum transforms zeros, so that its NaN
      // cannot reach anything.
      const int from = f.direct ? 0 : ext_;
      std::fill(lane_a + from, lane_a + n_fft_, 0.0);
      if (lane_m) std::fill(lane_m + from, lane_m + n_fft_, 0.0);
    }
  }

  // `run` samples of a row from `at` on (one along columns): the weighted
  // values, and the weights where they are wanted. Returns how many
  // weights are >= 0 (a NaN is not) and, for weights constant along the
  // line, equal to its first.
  int gather_run(size_t at, int run, double line_weight, double *a, double *m, float *copy_v, float *copy_w) const {
    const float *v = p_.values + at;
    if (copy_v)
      for (int k = 0; k < run; ++k) copy_v[k] = v[k];
    if (!p_.weights) {
      for (int k = 0; k < run; ++k) a[k] = static_cast<double>(v[k]);
      return run;
    }
    const float *w = p_.weights + at;
    if (copy_w)
      for (int k = 0; k < run; ++k) copy_w[k] = w[k];
    const bool constant = p_.weights_constant_along_lines;
    int good = 0;
    for (int k = 0; k < run; ++k) {
      const double weight = static_cast<double>(w[k]);
      a[k] = weight * static_cast<double>(v[k]);
      good += (weight >= 0.0) & (!constant | (weight == line_weight));
    }
    if (m)
      for (int k = 0; k < run; ++k) m[k] = static_cast<double>(w[k]);
    return good;
  }

  // sqrt of a sum of squares as an upper bound on the true norm and on the
  // root of the same squares added in order: the sum in any order is within
  // gamma_ext of the exact one, so widening it by 8 ext u before the root,
  // and the root by 1e-6 for its own rounding (generously), covers both.
  double widened_norm(double squares) const {
    return std::sqrt(squares * (1.0 + 8.0 * ext_ * DOUBLE_UNIT)) * (1.0 + 1e-6);
  }

  // Prefix counts of nonzero samples over the padded line (see Scratch).
  void nonzero_prefix(const double *x, int *counts) const {
    const int pad = p_.tile ? 0 : p_.r;
    std::fill(counts, counts + pad + 1, 0);
    int total = 0;
    for (int j = 0; j < ext_; ++j) counts[pad + j + 1] = total += (x[j] != 0.0);
    std::fill(counts + pad + ext_ + 1, counts + counts_size_, total);
  }

  void convolve(const FftLines &plans, double *lines, std::complex<double> *spectra) const {
    plans.forward(lines, spectra);
    const int size = n_fft_ / 2 + 1;
    for (int l = 0; l < LANES; ++l) {
      std::complex<double> *lane = spectra + static_cast<size_t>(l) * size;
      for (int j = 0; j < size; ++j) lane[j] *= spectrum_[j];
    }
    plans.backward(spectra, lines);
  }

  // Every output's outcome and floats from the FFT's sums, lane by lane in
  // a loop without branches; then stored in the plane's order (each lane's
  // line along rows, the lanes side by side along columns), with those left
  // to the direct sum recomputed.
  void write(int first, int count, Scratch &s, const LaneFacts *facts, Counts *counts) const {
    const int n = p_.length;
    Pending pending;
    for (int l = 0; l < count; ++l) {
      if (facts[l].direct)
        std::fill_n(s.lane_outcomes.data() + static_cast<size_t>(l) * n, n,
                    static_cast<uint8_t>(SampleOutcome::recomputed));
      else if (general_weights_)
        certify_lane<Weighting::general>(s, facts[l], l);
      else if (p_.weights)
        certify_lane<Weighting::constant>(s, facts[l], l);
      else
        certify_lane<Weighting::none>(s, facts[l], l);
    }
    const auto emit = [&](int l, int q) {
      const size_t lane_at = static_cast<size_t>(l) * n + q, at = sample_at(first + l, q);
      SampleOutcome outcome = static_cast<SampleOutcome>(s.lane_outcomes[lane_at]);
      float value = s.lane_values[lane_at], weight = s.lane_weights[lane_at];
      if (p_.zero_weight_gives_zero && p_.weights[at] == 0.0f) {
        outcome = SampleOutcome::exact_zero;
        value = weight = 0.0f;
      }
      if (outcome == SampleOutcome::recomputed) {
        recompute(first + l, q, s, &pending, counts);
        return;
      }
      store(value, weight, &p_.out_values[at], p_.out_weights ? &p_.out_weights[at] : nullptr);
      record(at, outcome, counts);
    };
    if (p_.pos_step == 1) {
      for (int l = 0; l < count; ++l)
        for (int q = 0; q < n; ++q) emit(l, q);
    } else {
      for (int q = 0; q < n; ++q)
        for (int l = 0; l < count; ++l) emit(l, q);
    }
    flush(first, s, &pending);
  }

  enum class Weighting { none, constant, general };

  // Each output of lane l where the FFT's sums decide its float value and
  // weight, or counting shows them to be zero, into the lane's buffers with
  // its outcome (recomputed where the direct sum must decide).
  template <Weighting W>
  void certify_lane(Scratch &s, const LaneFacts &fact, int l) const {
    const int n = p_.length, r = p_.r;
    // The FFT's output for position q's window, and the window's counts.
    const size_t lane_at = static_cast<size_t>(l) * n_fft_ + (p_.tile ? r : 0);
    const double *sums_a = s.a.get() + lane_at;
    const double *sums_m = W == Weighting::general ? s.m.get() + lane_at : nullptr;
    const int *count_a = s.nonzero_a.data() + l * counts_size_;
    const int *count_m = W == Weighting::general ? s.nonzero_m.data() + l * counts_size_ : nullptr;
    const double *window_sums = W == Weighting::constant ? kernel_sums_.data() : p_.uniform_sums;
    const double *factors = p_.factors;
    const double ev = c_ * fact.norm_a + gamma_ * fact.max_a * kernel_mass_;
    const double ew_general = c_ * fact.norm_m + gamma_ * fact.max_m * kernel_mass_;
    const double line_weight = fact.line_weight, relative = gamma_ + 3.0 * DOUBLE_UNIT;
    const bool want_weight = p_.out_weights != nullptr;
    const int span = 2 * r + 1;
    const size_t out_at = static_cast<size_t>(l) * n;
    float *values = s.lane_values.data() + out_at, *weights = s.lane_weights.data() + out_at;
    uint8_t *outcomes = s.lane_outcomes.data() + out_at;
    for (int q = 0; q < n; ++q) {
      // The weight sum's approximation and a bound on its distance from the reference's.
      double sw, ew;
      if (W == Weighting::general) {
        sw = sums_m[q];
        ew = ew_general;
      } else if (W == Weighting::constant) {
        const double window = window_sums[q];
        sw = line_weight * window;
        ew = line_weight * window * relative;
      } else {
        sw = window_sums[q];
        ew = 0.0;
      }
      // No weight in the window: the reference's sums are +0 exactly.
      const bool no_weight = W == Weighting::general && count_m[q + span] == count_m[q];
      // No weighted value in the window: the reference's value sum is +0,
      // and so is its quotient by the weight, positive as there is one.
      const bool zero = count_a[q + span] == count_a[q];
      const double sv = sums_a[q];
      // f cancels in (f sv) / (f sw); its two roundings and the quotient's
      // are in the last term.
      const double quotient = sv / sw;
      const double e =
          1.001 * (ev + std::fabs(quotient) * ew) / (sw - ew) + 8.0 * DOUBLE_UNIT * std::fabs(quotient);
      float value;
      const bool value_sure = zero | ((sw - ew > 0.0) & certify(quotient, e, &value));
      const double f = factors[q], fw = f * sw;
      // Without error in sw, the reference's own product.
      float weight = static_cast<float>(fw);
      bool weight_sure = true;
      if (W != Weighting::none) {
        float certified;
        const bool sure = certify(fw, 1.001 * f * ew + 3.0 * DOUBLE_UNIT * f * (sw + ew), &certified);
        weight = ew == 0.0 ? weight : certified;
        weight_sure = (ew == 0.0) | sure;
      }
      weight_sure |= !want_weight;
      values[q] = (no_weight | zero) ? 0.0f : value;
      weights[q] = no_weight ? 0.0f : weight;
      const SampleOutcome outcome = no_weight ? SampleOutcome::exact_zero
                                    : !(value_sure & weight_sure) ? SampleOutcome::recomputed
                                    : zero                        ? SampleOutcome::exact_zero
                                                                  : SampleOutcome::certified;
      outcomes[q] = static_cast<uint8_t>(outcome);
    }
  }

  // The direct sum for a sample: at once by the reference's loop, or queued
  // for the vector loop.
  void recompute(int line, int q, Scratch &s, Pending *pending, Counts *counts) const {
    record(sample_at(line, q), SampleOutcome::recomputed, counts);
    if (!p_.sums) {
      const size_t line_at = static_cast<size_t>(line) * p_.line_step;
      double sum_w, sum_v;
      blur_window_sums(p_.values + line_at, p_.weights ? p_.weights + line_at : nullptr, q, p_.length, p_.pos_step,
                       p_.kernel, p_.r, p_.tile, p_.fused, &sum_w, &sum_v);
      const size_t at = sample_at(line, q);
      store_average(sum_w, sum_v, p_.factors[q], &p_.out_values[at], p_.out_weights ? &p_.out_weights[at] : nullptr);
      return;
    }
    pending->line[pending->count] = line;
    pending->position[pending->count] = q;
    // Every line of a batch is its first's plus its lane.
    if (++pending->count == BLUR_GROUP) flush(line - line % LANES, s, pending);
  }

  // The queued samples' windows side by side, as the direct pass lays out
  // its lines (zero beyond the line, wrapped on a tile), through its loop.
  void flush(int first, Scratch &s, Pending *pending) const {
    if (pending->count == 0) return;
    const int taps = 2 * p_.r + 1;
    for (int k = 0; k < BLUR_GROUP; ++k) {
      double *weights = s.window_weights.data() + k, *values = s.window_values.data() + k;
      if (k >= pending->count) {
        for (int j = 0; j < taps; ++j) weights[j * BLUR_GROUP] = values[j * BLUR_GROUP] = 0.0;
        continue;
      }
      // Tap j of the window at q is the padded copy's sample q + j.
      const size_t at = (pending->line[k] - first) * counts_size_ + pending->position[k];
      const float *line_weights = s.line_weights.data() + at, *line_values = s.line_values.data() + at;
      for (int j = 0; j < taps; ++j) {
        const double w = static_cast<double>(line_weights[j]);
        weights[j * BLUR_GROUP] = w;
        values[j * BLUR_GROUP] = w * static_cast<double>(line_values[j]);
      }
    }
    p_.sums->window_sums(p_.kernel, taps, s.window_values.data(), 1, s.sum_values.data());
    p_.sums->window_sums(p_.kernel, taps, s.window_weights.data(), 1, s.sum_weights.data());
    for (int k = 0; k < pending->count; ++k) {
      const size_t at = sample_at(pending->line[k], pending->position[k]);
      store_average(s.sum_weights[k], s.sum_values[k], p_.factors[pending->position[k]], &p_.out_values[at],
                    p_.out_weights ? &p_.out_weights[at] : nullptr);
    }
    pending->count = 0;
  }

  void record(size_t at, SampleOutcome outcome, Counts *counts) const {
    if (p_.outcomes) p_.outcomes[at] = outcome;
    ++(outcome == SampleOutcome::certified     ? counts->certified
       : outcome == SampleOutcome::exact_zero ? counts->exact_zeros
                                              : counts->recomputed);
  }

  static void store(float value, float weight, float *out_value, float *out_weight) {
    *out_value = value;
    if (out_weight) *out_weight = weight;
  }

  const LinePass &p_;
  int ext_, n_fft_;
  size_t counts_size_;
  std::vector<double> spectrum_;
  double c_, gamma_, kernel_mass_;
  bool general_weights_;
  std::vector<double> kernel_sums_;
};

}  // namespace

void blur_pass_fft(const LinePass &pass) { FftPass(pass).run(); }

FftBlurCounts fft_blur_counts() {
  return FftBlurCounts{certified_total.load(), exact_zeros_total.load(), recomputed_total.load()};
}
