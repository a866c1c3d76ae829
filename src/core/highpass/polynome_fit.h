// SPDX-License-Identifier: GPL-3.0-or-later
// Least-squares fit of the polynomial surface to weighted samples.
#pragma once

#include <cstdint>
#include <string>

#include "core/highpass/polynome_model.h"
#include "core/planes/core_status.h"

struct PolynomeFit {
  double p[POLYNOME_TERM_COUNT];
  double factors[POLYNOME_TERM_COUNT];
};

// Fits p to minimise sum (value_i - P(x_i, y_i) * weight_i)^2, starting from
// the constant `mean`. Fails (message on standard error and in the status)
// when there are fewer samples than terms; returns cancelled() once
// core_work_wanted() is false.
CoreStatus fit_polynome(const PolynomeSample *samples, uint32_t n, double mean, uint32_t degree_x,
                        uint32_t degree_y, PolynomeFit *fit);

// Bytes a fit of n samples holds at its peak, the samples themselves included.
uint64_t polynome_fit_bytes(uint64_t n);
