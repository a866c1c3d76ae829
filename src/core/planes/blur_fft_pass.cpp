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

// The bits float rounding gives both ends, if they are the same. Bits, not
// ==: -0 and +0 compare equal but are different results.
bool same_float(double lo, double hi, float *out) {
  const float a = static_cast<float>(lo), b = static_cast<float>(hi);
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  if (x != y) return false;
  *out = a;
  return true;
}

// Whether every value within e of q rounds to one float, *out. The ends are
// widened by 2u (|q| + e), more than their own rounding can take back, so
// that the interval tested holds [q - e, q + e].
bool certify(double q, double e, float *out) {
  const double wide = e + 2.0 * DOUBLE_UNIT * (std::fabs(q) + e) + 1e-300;
  const double lo = q - wide, hi = q + wide;
  return std::isfinite(lo) && std::isfinite(hi) && same_float(lo, hi, out);
}

// What the gather learns of one line of a batch.
struct LaneFacts {
  bool direct;  // a NaN, infinity or negative weight: every sample by the direct sum
  double norm_a, max_a, norm_m, max_m;
  double line_weight;
};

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
  std::vector<int> nonzero_a, nonzero_m;  // prefix counts per lane, ext + 1 each
};

class FftPass {
 public:
  explicit FftPass(const LinePass &p) : p_(p) {
    const int n = p.length, r = p.r;
    ext_ = p.tile ? n + 2 * r : n;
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
                              sizeof(int) * LANES * (ext_ + 1) * (general_weights_ ? 2 : 1) +
                              sizeof(double) * 2 * BLUR_GROUP * (2 * p_.r + 1);
    const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(worker_count_for(batches)),
                                                          std::max<size_t>(1, BUFFER_BUDGET / per_worker)));
    // Allocated here, so that a shortage is met on the calling thread.
    std::vector<Scratch> scratch(static_cast<size_t>(workers));
    for (Scratch &s : scratch) {
      s.a = aligned_doubles(static_cast<size_t>(LANES) * n_fft_);
      if (general_weights_) s.m = aligned_doubles(static_cast<size_t>(LANES) * n_fft_);
      s.spectra = aligned_complex(static_cast<size_t>(LANES) * (n_fft_ / 2 + 1));
      s.nonzero_a.resize(static_cast<size_t>(LANES) * (ext_ + 1));
      if (general_weights_) s.nonzero_m.resize(static_cast<size_t>(LANES) * (ext_ + 1));
      if (p_.sums) {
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

  void gather(int first, int count, Scratch &s, LaneFacts *facts) const {
    double squares_a[LANES] = {}, squares_m[LANES] = {};
    for (int l = 0; l < LANES; ++l) {
      facts[l] = LaneFacts{l >= count, 0.0, 0.0, 0.0, 0.0, 1.0};
      if (l < count && p_.weights) facts[l].line_weight = p_.weights[sample_at(first + l, 0)];
    }
    double *a = s.a.get(), *m = s.m.get();
    int *nz_a = s.nonzero_a.data(), *nz_m = s.nonzero_m.data();
    const size_t counts_size = static_cast<size_t>(ext_ + 1);
    for (int l = 0; l < count; ++l) {
      nz_a[l * counts_size] = 0;
      if (general_weights_) nz_m[l * counts_size] = 0;
    }
    for (int j = 0; j < ext_; ++j) {
      const int position = p_.tile ? wrapped_index(j - p_.r, p_.length) : j;
      for (int l = 0; l < count; ++l) {
        const size_t at = sample_at(first + l, position);
        const double w = p_.weights ? static_cast<double>(p_.weights[at]) : 1.0;
        const double v = w * static_cast<double>(p_.values[at]);
        LaneFacts &f = facts[l];
        f.direct |= !std::isfinite(v) || !(w >= 0.0) ||
                    (p_.weights_constant_along_lines && w != f.line_weight);
        a[l * n_fft_ + j] = v;
        squares_a[l] += v * v;
        f.max_a = std::max(f.max_a, std::fabs(v));
        nz_a[l * counts_size + j + 1] = nz_a[l * counts_size + j] + (v != 0.0);
        if (general_weights_) {
          m[l * n_fft_ + j] = w;
          squares_m[l] += w * w;
          f.max_m = std::max(f.max_m, w);
          nz_m[l * counts_size + j + 1] = nz_m[l * counts_size + j] + (w != 0.0);
        }
      }
    }
    for (int l = 0; l < LANES; ++l) {
      // A lane left to the direct sum transforms zeros, so that its NaN
      // cannot reach anything.
      const int from = facts[l].direct ? 0 : ext_;
      std::fill(a + l * n_fft_ + from, a + (l + 1) * n_fft_, 0.0);
      if (general_weights_) std::fill(m + l * n_fft_ + from, m + (l + 1) * n_fft_, 0.0);
      // Rounding of the sums of squares and of the root, generously.
      facts[l].norm_a = std::sqrt(squares_a[l]) * (1.0 + 1e-6);
      facts[l].norm_m = std::sqrt(squares_m[l]) * (1.0 + 1e-6);
    }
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

  void write(int first, int count, Scratch &s, const LaneFacts *facts, Counts *counts) const {
    const int n = p_.length, r = p_.r;
    Pending pending;
    for (int q = 0; q < n; ++q) {
      // The window in the gathered line's coordinates, and the FFT's output for it.
      const int lo = p_.tile ? q : std::max(0, q - r), hi = p_.tile ? q + 2 * r : std::min(n - 1, q + r);
      const int centre = p_.tile ? q + r : q;
      const double f = p_.factors[q];
      for (int l = 0; l < count; ++l) {
        const int line = first + l;
        const size_t at = sample_at(line, q);
        float *out_w = p_.out_weights ? &p_.out_weights[at] : nullptr;
        if (p_.zero_weight_gives_zero && p_.weights[at] == 0.0f) {
          store(0.0f, 0.0f, &p_.out_values[at], out_w);
          record(at, SampleOutcome::exact_zero, counts);
          continue;
        }
        const LaneFacts &fact = facts[l];
        if (!fact.direct) {
          const int outcome = certified(s, fact, l, q, lo, hi, centre, f, &p_.out_values[at], out_w);
          if (outcome >= 0) {
            record(at, static_cast<SampleOutcome>(outcome), counts);
            continue;
          }
        }
        recompute(line, q, s, &pending, counts);
      }
    }
    flush(s, &pending);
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
    if (++pending->count == BLUR_GROUP) flush(s, pending);
  }

  // The queued samples' windows side by side, as the direct pass lays out
  // its lines (zero beyond the line, wrapped on a tile), through its loop.
  void flush(Scratch &s, Pending *pending) const {
    if (pending->count == 0) return;
    const int r = p_.r, taps = 2 * r + 1;
    for (int k = 0; k < BLUR_GROUP; ++k) {
      const bool used = k < pending->count;
      const int line = used ? pending->line[k] : 0, q = used ? pending->position[k] : 0;
      for (int j = 0; j < taps; ++j) {
        const int i = q - r + j;
        const bool inside = used && (p_.tile || (i >= 0 && i < p_.length));
        double w = 0.0, v = 0.0;
        if (inside) {
          const size_t at = sample_at(line, p_.tile ? wrapped_index(i, p_.length) : i);
          w = p_.weights ? static_cast<double>(p_.weights[at]) : 1.0;
          v = w * static_cast<double>(p_.values[at]);
        }
        s.window_weights[static_cast<size_t>(j) * BLUR_GROUP + k] = w;
        s.window_values[static_cast<size_t>(j) * BLUR_GROUP + k] = v;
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

  // Writes the sample where the FFT's sums decide its float value and
  // weight, or counting shows them to be zero, and returns how (a
  // SampleOutcome); -1 where the direct sum must decide.
  int certified(const Scratch &s, const LaneFacts &fact, int l, int q, int lo, int hi, int centre, double f,
                float *out_value, float *out_weight) const {
    const size_t counts_at = static_cast<size_t>(l) * (ext_ + 1);
    // The weight sum's approximation and a bound on its distance from the reference's.
    double sw, ew;
    if (general_weights_) {
      if (s.nonzero_m[counts_at + hi + 1] == s.nonzero_m[counts_at + lo]) {
        // No weight in the window: the reference's sums are +0 exactly.
        store(0.0f, 0.0f, out_value, out_weight);
        return static_cast<int>(SampleOutcome::exact_zero);
      }
      sw = s.m[static_cast<size_t>(l) * n_fft_ + centre];
      ew = c_ * fact.norm_m + gamma_ * fact.max_m * kernel_mass_;
    } else if (p_.weights) {
      const double window = kernel_sums_[q];
      sw = fact.line_weight * window;
      ew = fact.line_weight * window * (gamma_ + 3.0 * DOUBLE_UNIT);
    } else {
      sw = p_.uniform_sums[q];
      ew = 0.0;
    }
    float value, weight = 0.0f;
    const bool zero = s.nonzero_a[counts_at + hi + 1] == s.nonzero_a[counts_at + lo];
    if (zero) {
      // No weighted value in the window: the reference's value sum is +0,
      // and so is its quotient by the weight, positive as there is one.
      value = 0.0f;
    } else {
      if (!(sw - ew > 0.0)) return -1;
      const double sv = s.a[static_cast<size_t>(l) * n_fft_ + centre];
      const double ev = c_ * fact.norm_a + gamma_ * fact.max_a * kernel_mass_;
      // f cancels in (f sv) / (f sw); its two roundings and the quotient's
      // are in the last term.
      const double quotient = sv / sw;
      const double e =
          1.001 * (ev + std::fabs(quotient) * ew) / (sw - ew) + 8.0 * DOUBLE_UNIT * std::fabs(quotient);
      if (!certify(quotient, e, &value)) return -1;
    }
    if (out_weight) {
      const double fw = f * sw;
      if (ew == 0.0)
        weight = static_cast<float>(fw);  // the reference's own product
      else if (!certify(fw, 1.001 * f * ew + 3.0 * DOUBLE_UNIT * f * (sw + ew), &weight))
        return -1;
    }
    store(value, weight, out_value, out_weight);
    return static_cast<int>(zero ? SampleOutcome::exact_zero : SampleOutcome::certified);
  }

  const LinePass &p_;
  int ext_, n_fft_;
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
