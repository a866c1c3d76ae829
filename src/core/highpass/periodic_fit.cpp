// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/periodic_fit.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/highpass/polynome_sampling.h"
#include "core/planes/core_cancel.h"

namespace {

struct MatrixFree {
  void operator()(gsl_matrix *m) const { gsl_matrix_free(m); }
};
struct VectorFree {
  void operator()(gsl_vector *v) const { gsl_vector_free(v); }
};
struct WorkspaceFree {
  void operator()(gsl_multifit_linear_workspace *w) const { gsl_multifit_linear_free(w); }
};

// The solver's messages go to standard error as lines; the host gets the text alone.
CoreStatus report_fit_failure(const std::string &message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return core_failure(message);
}

}  // namespace

uint32_t periodic_degree_for(uint32_t degree, int size) {
  // The draws reach every column but the last (drawn_index), and a sum of
  // waves up to order d takes 2d + 1 distinct columns to be told apart.
  const int columns = size > 1 ? std::min(size - 1, SAMPLING_DRAW_RANGE) : 1;
  return std::min(degree, static_cast<uint32_t>((columns - 1) / 2));
}

uint64_t periodic_fit_bytes(uint64_t n) {
  // Samples, the design matrix and the solver's copy of it, and the values,
  // weights and the solver's vector of n.
  return n * (sizeof(PolynomeSample) + sizeof(double) * (2 * PERIODIC_TERM_LIMIT + 3));
}

CoreStatus fit_periodic_surface(const PolynomeSample *samples, uint32_t n, uint32_t degree_x, uint32_t degree_y,
                                PeriodicSurface *surface) {
  *surface = periodic_terms(degree_x, degree_y);
  const size_t terms = static_cast<size_t>(surface->count);
  if (n < terms)
    return report_fit_failure("Pellisand: the periodic fit cannot find " + std::to_string(terms) +
                              " terms from fewer samples [" + std::to_string(n) + "]");
  if (!core_work_wanted()) return cancelled();

  // GSL's default handler aborts the process; its error codes suffice here.
  gsl_set_error_handler_off();
  const std::unique_ptr<gsl_matrix, MatrixFree> design(gsl_matrix_alloc(n, terms)), covariance(
      gsl_matrix_alloc(terms, terms));
  const std::unique_ptr<gsl_vector, VectorFree> values(gsl_vector_alloc(n)), weights(gsl_vector_alloc(n)),
      coefficients(gsl_vector_alloc(terms));
  const std::unique_ptr<gsl_multifit_linear_workspace, WorkspaceFree> workspace(gsl_multifit_linear_alloc(n, terms));
  if (!design || !covariance || !values || !weights || !coefficients || !workspace)
    return report_fit_failure("Pellisand: the periodic fit cannot have the memory it needs");

  for (uint32_t i = 0; i < n; ++i) {
    const PolynomeSample &s = samples[i];
    double x_waves[PERIODIC_WAVES], y_waves[PERIODIC_WAVES];
    periodic_waves(s.x, x_waves);
    periodic_waves(s.y, y_waves);
    for (size_t t = 0; t < terms; ++t)
      gsl_matrix_set(design.get(), i, t, x_waves[surface->x_wave[t]] * y_waves[surface->y_wave[t]]);
    // A sample holds B * W and W (W >= VALID_BLUR_WEIGHT), and B * W is the
    // exact product of two floats, so the quotient gives B back exactly.
    gsl_vector_set(values.get(), i, s.value / s.weight);
    gsl_vector_set(weights.get(), i, s.weight * s.weight);
  }
  double chi_squared = 0.0;
  const int status = gsl_multifit_wlinear(design.get(), weights.get(), values.get(), coefficients.get(),
                                          covariance.get(), &chi_squared, workspace.get());
  if (status != GSL_SUCCESS)
    return report_fit_failure(std::string("Pellisand: the periodic fit failed: ") + gsl_strerror(status));
  // Samples that leave some terms undetermined (a mask that hides columns
  // or rows) give singular values near rounding noise, whose inverses blow
  // the surface up: such a fit is refused, not applied. Determined fits of
  // these waves stay well above 1e-3.
  if (gsl_multifit_linear_rcond(workspace.get()) < 1e-10)
    return report_fit_failure("Pellisand: the samples of the periodic fit (tile) cannot tell its " +
                              std::to_string(terms) +
                              " terms apart: too few of the layer's columns or rows count; lower the degrees or "
                              "use the Gauss");
  for (size_t t = 0; t < terms; ++t) surface->coefficient[t] = gsl_vector_get(coefficients.get(), t);
  return core_work_wanted() ? CoreStatus{} : cancelled();
}
