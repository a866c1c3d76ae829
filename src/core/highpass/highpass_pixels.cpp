// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/highpass_pixels.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/highpass/fit_beside.h"
#include "core/highpass/low_frequency_removal.h"
#include "core/planes/channel_conversion.h"
#include "core/planes/non_finite_samples.h"
#include "core/planes/plane.h"

namespace {

// Where each channel's blur comes from: `kept` when it holds it; else a
// fresh blur, into planes that `kept` takes over when they fit its budget or
// into the planes of this run, which every channel shares.
class ChannelBlurs {
 public:
  ChannelBlurs(int width, int height, bool masked, BlurredPlanes *kept)
      : width_(width), height_(height), masked_(masked), kept_(kept),
        scratch_{make_unfilled_plane(width, height), make_unfilled_plane(width, height)} {}

  ~ChannelBlurs() {
    if (kept_) kept_->drop_spares();
  }
  ChannelBlurs(const ChannelBlurs &) = delete;
  ChannelBlurs &operator=(const ChannelBlurs &) = delete;

  CoreStatus blur(const OperationSettings &settings, int channel, const float *plane, const float *weights,
                  const BlurProgress &progress, const std::vector<size_t> *excluded, const ChannelBlur **blur) {
    const ChannelBlurKey key = channel_blur_key(settings, width_, height_, masked_, channel);
    *blur = kept_ ? kept_->find(key) : nullptr;
    if (*blur) {
      report_progress(progress.report, progress.end);
      return CoreStatus{};
    }
    const bool keeping = kept_ && kept_->make_room(key);
    std::unique_ptr<float[]> values, blurred_weights;
    float *result[2] = {nullptr, nullptr};
    if (keeping) {
      values = kept_->plane(width_, height_);
      blurred_weights = kept_->plane(width_, height_);
      result[0] = values.get();
      result[1] = blurred_weights.get();
    } else {
      for (std::unique_ptr<float[]> &own : own_)
        if (!own) own = make_unfilled_plane(width_, height_);
      result[0] = own_[0].get();
      result[1] = own_[1].get();
    }
    const CoreStatus status =
        blur_channel(settings, plane, width_, height_, weights, BlurScratch(scratch_[0].get(), scratch_[1].get()),
                     BlurResult(result[0], result[1]), progress, excluded, &fresh_);
    if (!status.ok) return status;
    *blur = keeping ? kept_->keep(key, std::move(values), std::move(blurred_weights), fresh_) : &fresh_;
    return CoreStatus{};
  }

 private:
  const int width_, height_;
  const bool masked_;
  BlurredPlanes *const kept_;
  // Each plane is written whole before it is read.
  const std::unique_ptr<float[]> scratch_[2];
  std::unique_ptr<float[]> own_[2];
  ChannelBlur fresh_;
};

// A Polynome channel whose surface is being fitted beside the next
// channel's blur, and what it needs to be finished.
struct ChannelInFit {
  int channel;
  float *plane;
  NonFiniteSamples found;
  std::unique_ptr<FitBeside> fit;
};

// The channel loop shared by bytes and levels: `read` fills the plane with
// channel i, `write` puts it back. The Polynome fits each channel's surface
// while the next channel is read and blurred, in a plane of its own; the
// samples are still drawn channel after channel, so from the same generator
// the same ones.
CoreStatus highpass_channels(int width, int height, int channels, int processed, const float *weights,
                             const OperationSettings &settings, SamplingGenerator *generator,
                             const ProgressFn &progress, bool clamp, bool levels, BlurredPlanes *kept,
                             const std::function<void(int channel, float *plane)> &read,
                             const std::function<void(int channel, const float *plane)> &write) {
  const bool fits_beside = settings.method != METHOD_GAUSS && processed > 1;
  // Each channel is written whole before it is read.
  const std::unique_ptr<float[]> planes[2] = {make_unfilled_plane(width, height),
                                              fits_beside ? make_unfilled_plane(width, height) : nullptr};
  ChannelBlurs blurs(width, height, weights != nullptr, kept);
  std::optional<ChannelInFit> in_fit;
  const auto finish = [&](ChannelInFit &c) {
    const CoreStatus status = c.fit->wait();
    if (!status.ok) return status;
    correct_by_fitted_surface(settings, c.plane, width, height, c.fit->samples(), c.fit->surface(), clamp);
    put_back(c.found, c.plane);
    write(c.channel, c.plane);
    return CoreStatus{};
  };

  const double step = 1.0 / channels;
  float start = 0.0f;
  for (int i = 0; i < processed; ++i) {
    float *const plane = planes[fits_beside ? i % 2 : 0].get();
    read(i, plane);
    // Bytes are always finite; levels may hold NaN or infinities.
    NonFiniteSamples found = levels ? find_non_finite(plane, width, height) : NonFiniteSamples();
    std::vector<float> kept_weights;
    if (found.any()) kept_weights = set_aside(found, plane, weights, width, height);
    const float end = static_cast<float>(start + step);
    const float mid = static_cast<float>((start + end) * 0.5);
    const ChannelBlur *blur = nullptr;
    CoreStatus status = blurs.blur(settings, i, plane, found.any() ? kept_weights.data() : weights,
                                   {start, mid, progress}, found.any() ? &found.at : nullptr, &blur);
    if (!status.ok) return status;
    if (in_fit) {
      status = finish(*in_fit);
      in_fit.reset();
      if (!status.ok) return status;
    }
    if (fits_beside) {
      SurfaceSamples samples;
      status = draw_surface_samples(settings, width, height, *blur, generator, &samples);
      if (!status.ok) return status;
      if (samples.fit) {
        in_fit = ChannelInFit{i, plane, std::move(found), std::make_unique<FitBeside>(settings, std::move(samples))};
      } else {
        put_back(found, plane);
        write(i, plane);
      }
    } else {
      status = correct_low_frequencies(settings, plane, width, height, *blur, end, generator, progress, clamp);
      if (!status.ok) return status;
      put_back(found, plane);
      write(i, plane);
    }
    start = end;
  }
  if (in_fit) {
    const CoreStatus status = finish(*in_fit);
    if (!status.ok) return status;
  }
  if (fits_beside) report_progress(progress, start);
  return CoreStatus{};
}

}  // namespace

CoreStatus highpass_pixels(uint8_t *pixels, int width, int height, int bpp, int processed,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress, BlurredPlanes *kept) {
  const size_t row_stride = static_cast<size_t>(bpp) * width;
  return highpass_channels(
      width, height, bpp, processed, weights, settings, generator, progress, true, false, kept,
      [&](int i, float *plane) { read_channel(height, plane, width, pixels, row_stride, bpp, i); },
      [&](int i, const float *plane) { write_channel(height, pixels, i, width, row_stride, bpp, plane); });
}

CoreStatus highpass_levels(float *levels, int width, int height, int channels, int processed, bool unbounded,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress, BlurredPlanes *kept) {
  const size_t row_stride = static_cast<size_t>(channels) * width;
  return highpass_channels(
      width, height, channels, processed, weights, settings, generator, progress, !unbounded, true, kept,
      [&](int i, float *plane) { read_level_channel(height, plane, width, levels, row_stride, channels, i); },
      [&](int i, const float *plane) {
        write_level_channel(height, levels, i, width, row_stride, channels, plane, !unbounded);
      });
}
