// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/polynome_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/highpass/sample_monomials.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"

// Levenberg-Marquardt with a forward-difference Jacobian, set up as follows:
//   method     GSL trust region, gsl_multifit_nlinear_trs_lm
//   damping    gsl_multifit_nlinear_scale_levenberg: mu * I, mu starting at
//              1e-3 * max diag(J^T J)  (tau = 1e-3)
//   solver     gsl_multifit_nlinear_solver_cholesky (the normal equations)
//   Jacobian   our own forward differences, step max(1e-4 * |p_j|, delta),
//              delta = 1e-6
//   stopping   our own loop over gsl_multifit_nlinear_iterate, GSL's own
//              tests unused: |J^T e|_inf <= eps1 = 1e-15,
//              |dp|^2 <= eps2^2 |p|^2 with eps2 = 1e-15, |e|^2 <= eps3 = 1e-20,
//              1000 iterations, or GSL reporting that no step makes progress;
//              a run no longer wanted stops between iterations.

namespace {

constexpr int MAX_ITERATIONS = 1000;
constexpr double EPS1 = 1e-15;
constexpr double EPS2 = 1e-15;
constexpr double EPS3 = 1e-20;
constexpr double DIFF_DELTA = 1e-6;

struct FitData {
  PolynomeModel model;
  const double *measurements;  // value field of each sample
  size_t n;
  SampleMonomials sample_monomials;
  std::vector<double> hx;  // scratch for the model
};

// Each sample's model value depends on that sample alone, so ranges of
// samples go to the core's threads without changing a bit.
constexpr size_t SAMPLES_PER_TASK = 1024;

void for_sample_ranges(size_t n, const std::function<void(size_t first, size_t end)> &body) {
  const int tasks = static_cast<int>((n + SAMPLES_PER_TASK - 1) / SAMPLES_PER_TASK);
  parallel_tasks(tasks, [&](int task) {
    const size_t first = static_cast<size_t>(task) * SAMPLES_PER_TASK;
    body(first, std::min(n, first + SAMPLES_PER_TASK));
  });
}

void parameters_of(const gsl_vector *p, double params[POLYNOME_TERM_COUNT]) {
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) params[k] = gsl_vector_get(p, k);
}

int residuals(const gsl_vector *p, void *params, gsl_vector *f) {
  auto *data = static_cast<FitData *>(params);
  double parameters[POLYNOME_TERM_COUNT], coefficients[POLYNOME_TERM_COUNT];
  parameters_of(p, parameters);
  polynome_coefficients(parameters, data->model.factors, coefficients);
  double *hx = data->hx.data();
  for_sample_ranges(data->n, [&](size_t first, size_t end) {
    model_range(coefficients, data->sample_monomials, first, end, hx + first);
    for (size_t i = first; i < end; ++i) f->data[i * f->stride] = hx[i] - data->measurements[i];
  });
  return GSL_SUCCESS;
}

int forward_difference_jacobian(const gsl_vector *p, void *params, gsl_matrix *jacobian) {
  auto *data = static_cast<FitData *>(params);
  double shifted[POLYNOME_TERM_COUNT], base[POLYNOME_TERM_COUNT];
  double coefficients[POLYNOME_TERM_COUNT][POLYNOME_TERM_COUNT], steps[POLYNOME_TERM_COUNT];
  parameters_of(p, shifted);
  polynome_coefficients(shifted, data->model.factors, base);
  for (int j = 0; j < POLYNOME_TERM_COUNT; ++j) {
    const double pj = shifted[j];
    steps[j] = std::max(std::fabs(1e-4 * pj), DIFF_DELTA);
    shifted[j] = pj + steps[j];
    polynome_coefficients(shifted, data->model.factors, coefficients[j]);
    shifted[j] = pj;
  }
  for_sample_ranges(data->n, [&](size_t first, size_t end) {
    double base_values[SAMPLES_PER_TASK], values[SAMPLES_PER_TASK];
    model_range(base, data->sample_monomials, first, end, base_values);
    for (int j = 0; j < POLYNOME_TERM_COUNT; ++j) {
      model_range(coefficients[j], data->sample_monomials, first, end, values);
      double *column = jacobian->data + j;
      for (size_t i = first; i < end; ++i)
        column[i * jacobian->tda] = (values[i - first] - base_values[i - first]) / steps[j];
    }
  });
  return GSL_SUCCESS;
}

struct WorkspaceFree {
  void operator()(gsl_multifit_nlinear_workspace *w) const { gsl_multifit_nlinear_free(w); }
};

double squared_norm(const gsl_vector *v) {
  const double norm = gsl_blas_dnrm2(v);
  return norm * norm;
}

bool gradient_small(gsl_multifit_nlinear_workspace *w) {
  const gsl_matrix *jacobian = gsl_multifit_nlinear_jac(w);
  const gsl_vector *f = gsl_multifit_nlinear_residual(w);
  double largest = 0.0;
  for (size_t j = 0; j < jacobian->size2; ++j) {
    gsl_vector_const_view column = gsl_matrix_const_column(jacobian, j);
    double g = 0.0;
    gsl_blas_ddot(&column.vector, f, &g);
    largest = std::max(largest, std::fabs(g));
  }
  return largest <= EPS1;
}

// The solver's messages go to standard error as lines; the host gets the text alone.
CoreStatus report_fit_failure(const char *message) {
  std::fprintf(stderr, "%s\n", message);
  return core_failure(message);
}

}  // namespace

uint64_t polynome_fit_bytes(uint64_t n) {
  // Samples and measurements, the Jacobian and the solver's vectors of n,
  // the samples' monomials and weights and the model's scratch vector.
  return n * (sizeof(PolynomeSample) + sizeof(double) * (2 * POLYNOME_TERM_COUNT + 12));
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

  FitData data;
  std::vector<double> measurements(n);
  for (uint32_t i = 0; i < n; ++i) measurements[i] = samples[i].value;
  data.model.samples = samples;
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) data.model.factors[k] = fit->factors[k];
  data.measurements = measurements.data();
  data.n = n;
  data.hx.resize(n);
  prepare_sample_monomials(samples, n, &data.sample_monomials);

  gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
  params.trs = gsl_multifit_nlinear_trs_lm;
  params.scale = gsl_multifit_nlinear_scale_levenberg;
  params.solver = gsl_multifit_nlinear_solver_cholesky;
  std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree> w(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, POLYNOME_TERM_COUNT));
  if (!w) return report_fit_failure("dlevmar_dif(): memory allocation request failed");

  gsl_multifit_nlinear_fdf fdf;
  fdf.f = residuals;
  fdf.df = forward_difference_jacobian;
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = POLYNOME_TERM_COUNT;
  fdf.params = &data;

  gsl_vector_view start = gsl_vector_view_array(fit->p, POLYNOME_TERM_COUNT);
  if (gsl_multifit_nlinear_init(&start.vector, &fdf, w.get()) != GSL_SUCCESS)
    return report_fit_failure("dlevmar_dif(): memory allocation request failed");

  for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
    if (!core_work_wanted()) return cancelled();
    if (gradient_small(w.get())) break;
    if (squared_norm(gsl_multifit_nlinear_residual(w.get())) <= EPS3) break;
    if (gsl_multifit_nlinear_iterate(w.get()) != GSL_SUCCESS) break;
    const double step = squared_norm(w->dx);
    const double size = squared_norm(gsl_multifit_nlinear_position(w.get()));
    if (step <= EPS2 * EPS2 * size) break;
  }

  const gsl_vector *result = gsl_multifit_nlinear_position(w.get());
  for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) fit->p[k] = gsl_vector_get(result, k);
  return CoreStatus{};
}
