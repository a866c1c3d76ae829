// SPDX-License-Identifier: GPL-3.0-or-later
// Weighted least-squares fit of the periodic surface to a tile's samples.
#pragma once

#include <cstdint>

#include "core/highpass/periodic_surface.h"
#include "core/highpass/polynome_model.h"
#include "core/planes/core_status.h"

// The samples' x and y are tile coordinates (column / width, row / height).
// Fits the surface S of the terms the degrees enable to minimise the sum of
// W^2 (B - S(x, y))^2 over the samples (B the blurred value, W its weight):
// the polynomial fit's sum of (value - S * weight)^2. The surface is linear
// in its coefficients, so the fit is one solve. Fails (message on standard
// error and in the status) with fewer samples than terms, when the samples
// cannot tell the terms apart, or when the solver fails or its memory
// cannot be had; returns cancelled() once
// core_work_wanted() is false.
CoreStatus fit_periodic_surface(const PolynomeSample *samples, uint32_t n, uint32_t degree_x, uint32_t degree_y,
                                PeriodicSurface *surface);

// The highest order of the waves along an axis of `size` pixels that its
// samples can determine, at most `degree`: a layer too small for the
// degrees asked gets the surface it can hold (a 6-pixel axis takes order
// 2, a 2-pixel one a constant) rather than one of undetermined terms.
uint32_t periodic_degree_for(uint32_t degree, int size);

// Bytes a fit of n samples holds at its peak, the samples themselves included.
uint64_t periodic_fit_bytes(uint64_t n);
