// SPDX-License-Identifier: GPL-3.0-or-later
// The one-dimensional kernel exp(-(d/sigma)^2), normalised to sum 1. Every
// blur path takes its taps and radius from here.
#pragma once

constexpr int MAX_BLUR_RADIUS = 384;
constexpr int MAX_KERNEL_TAPS = 2 * MAX_BLUR_RADIUS + 1;

// trunc(3 * sigma), computed in double precision as the kernel size is defined.
int blur_radius(float sigma);

// A sigma the blur can take: finite, positive and with a radius that fits the
// kernel buffer. Callers check this before blurring; the blur trusts it.
bool blur_sigma_is_valid(float sigma);

// The largest sigma that blur_sigma_is_valid accepts.
float max_blur_sigma();

// Fills kernel[0 .. 2r] with the normalised taps, centre at kernel[r].
void make_blur_kernel(int radius, double *kernel, double sigma);
