// SPDX-License-Identifier: GPL-3.0-or-later
// The one-dimensional kernel exp(-(d/sigma)^2), normalised to sum 1. Every
// blur path takes its taps and radius from here.
#pragma once

// The largest radius the blur takes (sigma 1000.333): its kernel is sized
// by the radius and its long passes go by FFT, so that a big photo's light
// can be reached.
constexpr int BLUR_RADIUS_LIMIT = 3000;

// The largest radius the settings accept, which every host's range
// follows, and its kernel's taps.
constexpr int MAX_BLUR_RADIUS = BLUR_RADIUS_LIMIT;
constexpr int MAX_KERNEL_TAPS = 2 * MAX_BLUR_RADIUS + 1;

// trunc(3 * sigma), computed in double precision as the kernel size is defined.
int blur_radius(float sigma);

// A sigma the settings accept: finite, positive and with a radius of at
// most MAX_BLUR_RADIUS. Callers check this before blurring; the blur trusts
// it (and takes radii up to BLUR_RADIUS_LIMIT).
bool blur_sigma_is_valid(float sigma);

// The largest sigma that blur_sigma_is_valid accepts.
float max_blur_sigma();

// Fills kernel[0 .. 2r] with the normalised taps, centre at kernel[r].
void make_blur_kernel(int radius, double *kernel, double sigma);
