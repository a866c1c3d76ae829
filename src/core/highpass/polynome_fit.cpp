// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_fit.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/highpass/polynome_normal_equations.h"
#include "core/highpass/sample_monomials.h"
#include "core/planes/core_cancel.h"

// The surface is linear in its coefficients, so the least-squares minimum is
// one solve of the normal equations A^T A d = A^T r from the start, refined by
// solving again with the residuals of the result until the correction stops
// shrinking: each refinement removes the error the squared condition of
// A^T A put into the previous one, as the iterations of a Gauss-Newton
// solver would.
//
// The solve is by eigenvectors of A^T A with its terms scaled to a unit
// diagonal, dropping eigenvalues below RANK_CUTOFF of the largest. Terms no
// sample tells apart (disabled, or a column of zeros) and combinations the
// samples cannot tell apart get no correction, so they keep their start.

namespace {

constexpr int MAX_PASSES = 10;
constexpr double EPS2 = 1e-15;
constexpr double RANK_CUTOFF = 1e-12;

struct EigenFree {
  void operator()(gsl_eigen_symmv_workspace *w) const { gsl_eigen_symmv_free(w); }
};
struct MatrixFree {
  void operator()(gsl_matrix *m) const { gsl_matrix_free(m); }
};
struct VectorFree {
  void operator()(gsl_vector *v) const { gsl_vector_free(v); }
};

// The pseudo-inverse of the normal matrix over the terms that have samples.
class NormalSolve {
 public:
  bool prepare(const double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT],
               const double factors[POLYNOME_TERM_COUNT]) {
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k)
      if (factors[k] != 0.0 && gram[k][k] > 0.0) terms_[count_++] = k;
    if (count_ == 0) return true;
    const size_t m = static_cast<size_t>(count_);
    const std::unique_ptr<gsl_matrix, MatrixFree> scaled(gsl_matrix_alloc(m, m));
    vectors_.reset(gsl_matrix_alloc(m, m));
    const std::unique_ptr<gsl_vector, VectorFree> values(gsl_vector_alloc(m));
    const std::unique_ptr<gsl_eigen_symmv_workspace, EigenFree> workspace(gsl_eigen_symmv_alloc(m));
    if (!scaled || !vectors_ || !values || !workspace) return false;
    for (int a = 0; a < count_; ++a) scale_[a] = 1.0 / std::sqrt(gram[terms_[a]][terms_[a]]);
    for (int a = 0; a < count_; ++a)
      for (int b = 0; b < count_; ++b)
        gsl_matrix_set(scaled.get(), a, b, gram[terms_[a]][terms_[b]] * scale_[a] * scale_[b]);
    if (gsl_eigen_symmv(scaled.get(), values.get(), vectors_.get(), workspace.get()) != GSL_SUCCESS) return false;
    double largest = 0.0;
    for (int j = 0; j < count_; ++j) largest = std::fmax(largest, gsl_vector_get(values.get(), j));
    for (int j = 0; j < count_; ++j) {
      const double value = gsl_vector_get(values.get(), j);
      inverse_[j] = value > RANK_CUTOFF * largest ? 1.0 / value : 0.0;
    }
    return true;
  }

  // correction = the pseudo-inverse times gradient, 0 for the other terms.
  void solve(const double gradient[POLYNOME_TERM_COUNT], double correction[POLYNOME_TERM_COUNT]) const {
    for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) correction[k] = 0.0;
    double projected[POLYNOME_TERM_COUNT];
    for (int j = 0; j < count_; ++j) {
      double sum = 0.0;
      for (int a = 0; a < count_; ++a) sum += gsl_matrix_get(vectors_.get(), a, j) * scale_[a] * gradient[terms_[a]];
      projected[j] = sum * inverse_[j];
    }
    for (int a = 0; a < count_; ++a) {
      double sum = 0.0;
      for (int j = 0; j < count_; ++j) sum += gsl_matrix_get(vectors_.get(), a, j) * projected[j];
      correction[terms_[a]] = sum * scale_[a];
    }
  }

 private:
  int count_ = 0;
  int terms_[POLYNOME_TERM_COUNT];
  double scale_[POLYNOME_TERM_COUNT];
  double inverse_[POLYNOME_TERM_COUNT];
  std::unique_ptr<gsl_matrix, MatrixFree> vectors_;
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

  // GSL's default handler aborts the process; its error codes suffice here.
  gsl_set_error_handler_off();

  std::vector<double> measurements(n);
  for (uint32_t i = 0; i < n; ++i) measurements[i] = samples[i].value;
  SampleMonomials sample_monomials;
  prepare_sample_monomials(samples, n, &sample_monomials);

  if (!core_work_wanted()) return cancelled();
  double gram[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT];
  polynome_gram(sample_monomials, gram);
  NormalSolve normal;
  if (!normal.prepare(gram, fit->factors))
    return report_fit_failure("dlevmar_dif(): memory allocation request failed");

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
