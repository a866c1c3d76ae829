// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_fit.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/highpass/polynome_normal_equations.h"
#include "core/highpass/sample_monomials.h"
#include "core/planes/core_cancel.h"

// The surface is linear in its coefficients, so the least-squares minimum is
// one solve of the normal equations A^T A d = A^T r from the start, refined by
// solving again with the residuals of the result until the correction stops
// shrinking: each refinement removes the error that the squared condition of
// A^T A put into the previous one.
//
// The solve is a Cholesky factor of A^T A scaled to a unit diagonal, our own
// rather than a library's so that no GSL or BLAS version changes its bits.
// It takes the terms in turn by the largest part of their column that those
// taken do not explain (on 0..1 the constant and low degrees are the larger
// columns), leaving out a term once that part is below RANK_CUTOFF of its
// column: terms that are disabled, have no samples, or that the samples cannot
// tell from the terms taken get no correction and keep their start.

namespace {

constexpr int MAX_PASSES = 10;
constexpr double EPS2 = 1e-15;
// At degrees 4 and 4, samples over the whole layer leave parts near 4e-5,
// samples squeezed into a tenth of it 1e-14; terms that are multiples of
// others, rounding.
constexpr double RANK_CUTOFF = 1e-12;

class NormalSolve {
 public:
  NormalSolve(const double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT],
              const double factors[POLYNOME_TERM_COUNT]) {
    int count = 0;
    for (int k = POLYNOME_TERM_COUNT - 1; k >= 0; --k)
      if (factors[k] != 0.0 && gram[k][k] > 0.0) {
        terms_[count] = k;
        scale_[count] = 1.0 / std::sqrt(gram[k][k]);
        ++count;
      }
    // left: the part of each column not yet explained, as a share of the column.
    double left[POLYNOME_TERM_COUNT];
    for (int a = 0; a < count; ++a) left[a] = gram[terms_[a]][terms_[a]] * scale_[a] * scale_[a];
    for (; rank_ < count; ++rank_) {
      const int j = rank_;
      int pivot = -1;
      for (int a = j; a < count; ++a)
        if (left[a] > RANK_CUTOFF && (pivot < 0 || unexplained(a, left) > unexplained(pivot, left))) pivot = a;
      if (pivot < 0) break;
      std::swap(terms_[j], terms_[pivot]);
      std::swap(scale_[j], scale_[pivot]);
      std::swap(left[j], left[pivot]);
      for (int k = 0; k < j; ++k) std::swap(factor_[j][k], factor_[pivot][k]);
      factor_[j][j] = std::sqrt(left[j]);
      for (int i = j + 1; i < count; ++i) {
        double v = gram[terms_[i]][terms_[j]] * scale_[i] * scale_[j];
        for (int k = 0; k < j; ++k) v -= factor_[i][k] * factor_[j][k];
        factor_[i][j] = v / factor_[j][j];
        left[i] -= factor_[i][j] * factor_[i][j];
      }
    }
  }

  // The correction that solves the normal equations for `gradient`, 0 for
  // the terms not taken.
  void solve(const double gradient[POLYNOME_TERM_COUNT], double correction[POLYNOME_TERM_COUNT]) const {
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) correction[k] = 0.0;
    double z[POLYNOME_TERM_COUNT];
    for (int j = 0; j < rank_; ++j) {
      double v = gradient[terms_[j]] * scale_[j];
      for (int k = 0; k < j; ++k) v -= factor_[j][k] * z[k];
      z[j] = v / factor_[j][j];
    }
    for (int j = rank_ - 1; j >= 0; --j) {
      double v = z[j];
      for (int k = j + 1; k < rank_; ++k) v -= factor_[k][j] * z[k];
      z[j] = v / factor_[j][j];
      correction[terms_[j]] = z[j] * scale_[j];
    }
  }

 private:
  // The squared norm of the part of column a that the terms taken do not explain.
  double unexplained(int a, const double left[POLYNOME_TERM_COUNT]) const { return left[a] / (scale_[a] * scale_[a]); }

  int rank_ = 0;
  int terms_[POLYNOME_TERM_COUNT];    // in pivot order
  double scale_[POLYNOME_TERM_COUNT];  // 1 / the column's norm, in pivot order
  double factor_[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT] = {};
};

double squared_norm(const double v[POLYNOME_TERM_COUNT]) {
  double sum = 0.0;
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) sum += v[k] * v[k];
  return sum;
}

// The solver's messages go to standard error as lines; the host gets the text alone.
CoreStatus report_fit_failure(const char *message) {
  std::fprintf(stderr, "%s\n", message);
  return core_failure(message);
}

}  // namespace

uint64_t polynome_fit_bytes(uint64_t n) {
  // Samples and measurements, the samples' monomials and weights.
  return n * (sizeof(PolynomeSample) + sizeof(double) * (POLYNOME_TERM_COUNT + 2));
}

CoreStatus fit_polynome(const PolynomeSample *samples, uint32_t n, double mean, uint32_t degree_x,
                        uint32_t degree_y, PolynomeFit *fit) {
  polynome_enable_factors(degree_x, degree_y, fit->factors);
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) fit->p[k] = 0.0;
  fit->p[POLYNOME_TERM_COUNT - 1] = mean;

  if (n < static_cast<uint32_t>(POLYNOME_TERM_COUNT)) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "dlevmar_dif(): cannot solve a problem with fewer measurements [%d] than unknowns [%d]",
                  static_cast<int>(n), POLYNOME_TERM_COUNT);
    return report_fit_failure(message);
  }

  std::vector<double> measurements(n);
  for (uint32_t i = 0; i < n; ++i) measurements[i] = samples[i].value;
  SampleMonomials sample_monomials;
  prepare_sample_monomials(samples, n, &sample_monomials);

  if (!core_work_wanted()) return cancelled();
  double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT];
  polynome_gram(sample_monomials, gram);
  const NormalSolve normal(gram, fit->factors);

  double previous_step = HUGE_VAL;
  for (int pass = 0; pass < MAX_PASSES; ++pass) {
    if (!core_work_wanted()) return cancelled();
    double coefficients[POLYNOME_TERM_COUNT], gradient[POLYNOME_TERM_COUNT], correction[POLYNOME_TERM_COUNT];
    polynome_coefficients(fit->p, fit->factors, coefficients);
    polynome_residual_gradient(sample_monomials, measurements.data(), coefficients, gradient);
    normal.solve(gradient, correction);
    // A correction no smaller than half the last is rounding: the minimum is reached.
    const double step = squared_norm(correction);
    if (step == 0.0 || step > 0.25 * previous_step) break;
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) fit->p[k] += correction[k];
    if (step <= EPS2 * EPS2 * squared_norm(fit->p)) break;
    previous_step = step;
  }
  return CoreStatus{};
}
