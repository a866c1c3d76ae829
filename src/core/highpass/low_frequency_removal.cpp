// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/low_frequency_removal.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "core/highpass/level_correction.h"
#include "core/highpass/periodic_fit.h"
#include "core/highpass/polynome_fit.h"
#include "core/highpass/polynome_sampling.h"
#include "core/planes/core_threads.h"
#include "core/planes/memory_limit.h"

namespace {

// Levels of integer precisions stay within 0..1; float ones keep what they get.
template <bool Clamp>
inline float new_level(double v) {
  // The range is tested in double, before narrowing: 1.2 gives 1.0f and -0.1 gives 0.0f. A NaN
  // fails both tests and goes through as it is.
  if (Clamp) {
    if (v < 0.0) return 0.0f;
    if (v > 1.0) return 1.0f;
  }
  return static_cast<float>(v);
}

// Every pixel on its own: the rows are spread over the core's threads.
template <bool Clamp, class Correction>
void correct_by_blur(float *plane, const float *blurred, int width, int height, const Correction &correct) {
  parallel_rows(height, width, [&](int first, int end) {
    // The cast comes before the product, so the pixel index is computed in size_t: 50000 rows of
    // 50000 pixels would overflow an int.
    const size_t stop = static_cast<size_t>(end) * width;
    for (size_t i = static_cast<size_t>(first) * width; i < stop; ++i)
      plane[i] = new_level<Clamp>(correct(plane[i], blurred[i]));
  });
}

// The surface at every pixel as polynome_value gives it, bit for bit: the
// same powers (built once per column and per row rather than at each pixel),
// the same products added in the same order, term by term along a row.
template <bool Clamp, class Correction>
void correct_by_surface(float *plane, int width, int height, const PolynomeFit &fit, const Correction &correct) {
  // Powers 0 to 4. The exponent tables index the power arrays directly, so an exponent of 5 or
  // more would read past their end.
  constexpr int POWERS = 5;
  double coefficients[POLYNOME_TERM_COUNT];
  polynome_coefficients(fit.p, fit.factors, coefficients);
  // x_powers[i * width + c]: x^i at column c, by repeated multiplication.
  std::vector<double> x_powers(static_cast<size_t>(POWERS) * width);
  for (int c = 0; c < width; ++c) {
    const double x = normalised_coordinate(c, width);
    double power = 1.0;
    x_powers[c] = power;
    // At x = 0.5 the column gets 1, 0.5, 0.25, 0.125 and 0.0625. One power's values for all
    // columns lie next to each other, so a term can walk a whole row through a single pointer.
    for (int i = 1; i < POWERS; ++i) x_powers[static_cast<size_t>(i) * width + c] = power *= x;
  }
  parallel_rows(height, width, [&](int first, int end) {
    // Allocated inside the row block, so blocks running at the same time don't share a sum.
    std::vector<double> surface(static_cast<size_t>(width));
    for (int r = first; r < end; ++r) {
      const double y = normalised_coordinate(r, height);
      double y_powers[POWERS] = {1.0};
      for (int j = 1; j < POWERS; ++j) y_powers[j] = y_powers[j - 1] * y;
      // The buffer serves every row of the block; without clearing, a row would add to the surface
      // of the one before.
      std::fill(surface.begin(), surface.end(), 0.0);
      for (int k = 0; k < POLYNOME_TERM_COUNT; ++k) {
        const double *x_power = &x_powers[static_cast<size_t>(POLYNOME_X_EXPONENTS[k]) * width];
        const double y_power = y_powers[POLYNOME_Y_EXPONENTS[k]], coefficient = coefficients[k];
        // The power product stays in parentheses: floating-point multiplication is not
        // associative, and another grouping could change the last bits.
        for (int c = 0; c < width; ++c) surface[c] += coefficient * (x_power[c] * y_power);
      }
      float *row = plane + static_cast<size_t>(r) * width;
      for (int c = 0; c < width; ++c) row[c] = new_level<Clamp>(correct(row[c], surface[c]));
    }
  });
}

// The periodic surface along each row, evaluated from the waves of its
// columns, which every row shares.
template <bool Clamp, class Correction>
void correct_by_periodic_surface(float *plane, int width, int height, const PeriodicSurface &surface,
                                 const Correction &correct) {
  // Grouped by column, unlike the powers above: a pixel needs all the waves of its own column at
  // once.
  std::vector<double> column_waves(static_cast<size_t>(width) * PERIODIC_WAVES);
  for (int c = 0; c < width; ++c)
    periodic_waves(tile_coordinate(c, width), &column_waves[static_cast<size_t>(c) * PERIODIC_WAVES]);
  parallel_rows(height, width, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      double y_waves[PERIODIC_WAVES], row_weights[PERIODIC_WAVES];
      periodic_waves(tile_coordinate(r, height), y_waves);
      // The row's y waves are folded into the surface once, leaving each pixel only a combination
      // of its column's waves.
      periodic_row(surface, y_waves, row_weights);
      float *row = plane + static_cast<size_t>(r) * width;
      for (int c = 0; c < width; ++c)
        row[c] = new_level<Clamp>(
            correct(row[c], periodic_row_value(row_weights, &column_waves[static_cast<size_t>(c) * PERIODIC_WAVES])));
    }
  });
}

CoreStatus refuse_sample_count(uint32_t nsamples) {
  return core_failure("Pellisand: nsamples " + std::to_string(nsamples) +
                      " is more samples than memory can hold for the polynome fit");
}

}  // namespace

CoreStatus correct_low_frequencies(const OperationSettings &settings, float *plane, int width, int height,
                                   const ChannelBlur &blur, float progress_end, SamplingGenerator *generator,
                                   const ProgressFn &progress, bool clamp) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // With no valid pixel at all there is no mean to restore.
  if (blur.valid == 0 || blur.valid < static_cast<int64_t>(count) / 10) return CoreStatus{};
  // The count is above zero here. The tenth is an integer division: of 1000 pixels 100 are enough
  // and 99 are not, while below 10 pixels it is 0 and only the test for zero prevents a division
  // by zero.
  const double mean = blur.sum / static_cast<double>(blur.valid);
  if (settings.method == METHOD_GAUSS) {
    // The blurred value itself serves as the low frequency, so the generator is not used. At full
    // strength, with v = 0.6, L = 0.5 and mean = 0.4, subtraction gives 0.5 and division 0.48.
    with_level_correction(settings, mean, [&](const auto &correct) {
      if (clamp)
        correct_by_blur<true>(plane, blur.values, width, height, correct);
      else
        correct_by_blur<false>(plane, blur.values, width, height, correct);
    });
  } else {
    SurfaceSamples samples;
    FittedSurface surface;
    CoreStatus status = draw_surface_samples(settings, width, height, blur, generator, &samples);
    if (status.ok && samples.fit) status = fit_surface(settings, samples, &surface);
    if (!status.ok) return status;
    // The plane has not been written up to here, so each of these returns leaves the channel as it
    // was.
    if (!samples.fit) return CoreStatus{};
    correct_by_fitted_surface(settings, plane, width, height, samples, surface, clamp);
  }
  report_progress(progress, progress_end);
  return CoreStatus{};
}

CoreStatus draw_surface_samples(const OperationSettings &settings, int width, int height, const ChannelBlur &blur,
                                SamplingGenerator *generator, SurfaceSamples *samples) {
  // Cleared first, so that every early return, failed or not, leaves samples that ask for no fit.
  samples->fit = false;
  samples->points.clear();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (blur.valid == 0 || blur.valid < static_cast<int64_t>(count) / 10) return CoreStatus{};
  // A loop that can never accept a sample would not end.
  if (settings.nsamples != 0 && !any_drawable_pixel_valid(blur.weights, width, height)) return CoreStatus{};
  const uint32_t nsamples = settings.nsamples;
  // The need is estimated before anything is allocated, so an excessive count is refused with a
  // message; the catch below covers an allocation that fails all the same.
  if ((settings.tile ? periodic_fit_bytes(nsamples) : polynome_fit_bytes(nsamples)) > usable_memory_bytes())
    return refuse_sample_count(nsamples);
  try {
    samples->points.resize(nsamples);
  } catch (const std::bad_alloc &) {
    return refuse_sample_count(nsamples);
  }
  // Advances the generator, so channels must come here in order to get the same samples again. The
  // returns above leave it untouched: a skipped channel uses up no draws.
  draw_polynome_samples(blur.values, blur.weights, width, height, generator, samples->points.data(), nsamples,
                        settings.tile);
  samples->width = width;
  samples->height = height;
  samples->mean = blur.sum / static_cast<double>(blur.valid);
  // Set last, once the points, the size and the mean are all in place.
  samples->fit = true;
  return CoreStatus{};
}

CoreStatus fit_surface(const OperationSettings &settings, const SurfaceSamples &samples, FittedSurface *surface) {
  const uint32_t n = static_cast<uint32_t>(samples.points.size());
  // The degrees are capped by the layer's size, which the samples carry for this: a layer 6 pixels
  // wide gets at most degree 2 across, however high the setting.
  if (settings.tile)
    return fit_periodic_surface(samples.points.data(), n, periodic_degree_for(settings.degree_x, samples.width),
                                periodic_degree_for(settings.degree_y, samples.height), &surface->periodic);
  return fit_polynome(samples.points.data(), n, samples.mean, settings.degree_x, settings.degree_y, &surface->polynome);
}

void correct_by_fitted_surface(const OperationSettings &settings, float *plane, int width, int height,
                               const SurfaceSamples &samples, const FittedSurface &surface, bool clamp) {
  // Only the surface that fit_surface filled may be read, so `settings.tile` must be the same as
  // at the fit. The clamp is chosen out here as a template argument, which keeps the test out of
  // the pixel loops.
  with_level_correction(settings, samples.mean, [&](const auto &correct) {
    if (settings.tile) {
      if (clamp)
        correct_by_periodic_surface<true>(plane, width, height, surface.periodic, correct);
      else
        correct_by_periodic_surface<false>(plane, width, height, surface.periodic, correct);
    } else if (clamp) {
      correct_by_surface<true>(plane, width, height, surface.polynome, correct);
    } else {
      correct_by_surface<false>(plane, width, height, surface.polynome, correct);
    }
  });
}

CoreStatus remove_low_frequencies(const OperationSettings &settings, float *plane, int width,
                                  int height, const float *weights, float *const work[4],
                                  float progress_start, float progress_end,
                                  SamplingGenerator *generator, const ProgressFn &progress, bool clamp,
                                  const std::vector<size_t> *excluded) {
  // The blur reports the first half of the range and the correction its end: from 0 to 0.5, the
  // blur ends at 0.25.
  const float mid = static_cast<float>((progress_start + progress_end) * 0.5);
  ChannelBlur blur;
  const CoreStatus blurred =
      blur_channel(settings, plane, width, height, weights, BlurScratch(work[0], work[1]),
                   BlurResult(work[2], work[3]), {progress_start, mid, progress}, excluded, &blur);
  if (!blurred.ok) return blurred;
  // The blur's results lie in work[2] and work[3], so those planes must stay unchanged until this
  // returns.
  return correct_low_frequencies(settings, plane, width, height, blur, progress_end, generator, progress, clamp);
}
