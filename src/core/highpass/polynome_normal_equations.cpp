// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_normal_equations.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "core/planes/core_threads.h"

namespace {

// Reduces the samples to the sums that the solve needs. Both public functions hand a body to
// sum_over_ranges, which runs it once per range of samples as parallel tasks and combines the
// partial sums afterwards. The gram matrix depends on the samples alone, so one serves an entire
// fit, while the gradient depends on the coefficients and is computed again after each correction.
constexpr int PAIR_COUNT = POLYNOME_TERM_COUNT * (POLYNOME_TERM_COUNT + 1) / 2;

// Runs body on each range of POLYNOME_SUM_RANGE samples into its own partial
// sums, then adds the partials in range order.
template <size_t N>
std::array<double, N> sum_over_ranges(size_t n, const std::function<void(size_t, size_t, double *)> &body) {
  // Rounds up so that a short last range is kept: 2500 samples give 3 ranges, the last holding
  // samples 2048 to 2499.
  const int ranges = static_cast<int>((n + POLYNOME_SUM_RANGE - 1) / POLYNOME_SUM_RANGE);
  std::vector<std::array<double, N>> partial(static_cast<size_t>(ranges));
  parallel_tasks(ranges, [&](int range) {
    const size_t first = static_cast<size_t>(range) * POLYNOME_SUM_RANGE;
    // Each task writes to its own entry alone, so the tasks need no lock.
    std::array<double, N> &sums = partial[static_cast<size_t>(range)];
    sums.fill(0.0);
    body(first, std::min(n, first + POLYNOME_SUM_RANGE), sums.data());
  });
  // Floating-point sums depend on their order, so adding partials as tasks finish could change the
  // last bits from run to run.
  std::array<double, N> total{};
  for (const std::array<double, N> &sums : partial)
    for (size_t j = 0; j < N; ++j) total[j] += sums[j];
  return total;
}

void design_row(const SampleMonomials &samples, size_t i, double row[POLYNOME_TERM_COUNT]) {
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) row[k] = samples.monomials[k * samples.n + i] * samples.weights[i];
}

}  // namespace

void polynome_gram(const SampleMonomials &samples, double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT]) {
  const std::array<double, PAIR_COUNT> pairs =
      sum_over_ranges<PAIR_COUNT>(samples.n, [&](size_t first, size_t end, double *sums) {
        for (size_t i = first; i < end; ++i) {
          double row[POLYNOME_TERM_COUNT];
          design_row(samples, i, row);
          // The matrix is symmetric, so 120 pairs with b >= a are summed instead of 225 entries;
          // the unpacking loop below must walk a and b in this same order.
          int pair = 0;
          for (int a = 0; a < POLYNOME_TERM_COUNT; ++a)
            for (int b = a; b < POLYNOME_TERM_COUNT; ++b) sums[pair++] += row[a] * row[b];
        }
      });
  int pair = 0;
  for (int a = 0; a < POLYNOME_TERM_COUNT; ++a)
    for (int b = a; b < POLYNOME_TERM_COUNT; ++b) gram[a][b] = gram[b][a] = pairs[pair++];
}

void polynome_residual_gradient(const SampleMonomials &samples, const double *values,
                                  const double coefficients[POLYNOME_TERM_COUNT],
                                  double gradient[POLYNOME_TERM_COUNT]) {
  const std::array<double, POLYNOME_TERM_COUNT> sums =
      sum_over_ranges<POLYNOME_TERM_COUNT>(samples.n, [&](size_t first, size_t end, double *partial) {
        // A range holds at most POLYNOME_SUM_RANGE samples, so this buffer is large enough; it is
        // indexed from the start of the range, hence i - first.
        double model[POLYNOME_SUM_RANGE];
        model_range(coefficients, samples, first, end, model);
        for (size_t i = first; i < end; ++i) {
          const double r = values[i] - model[i - first];
          double row[POLYNOME_TERM_COUNT];
          design_row(samples, i, row);
          for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) partial[k] += row[k] * r;
        }
      });
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) gradient[k] = sums[k];
}
