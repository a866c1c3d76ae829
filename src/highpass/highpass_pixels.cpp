/*
 * Removes the low frequencies from an interleaved image one channel at a time. The two entry
 * points, for bytes and for float levels, supply only the copying in and out and two flags; one
 * shared loop filters each channel in a plane of its own between the two copies. Channels share
 * the work planes and the generator, so they must run one after another.
 */
#include "highpass/highpass_pixels.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "highpass/low_frequency_removal.h"
#include "planes/channel_conversion.h"
#include "planes/non_finite_samples.h"
#include "planes/plane.h"

namespace {

// The channel loop shared by bytes and levels: `read` fills the plane with
// channel i, `write` puts it back.
CoreStatus highpass_channels(int width, int height, int channels, int processed, const float *weights,
                             const OperationSettings &settings, SamplingGenerator *generator,
                             const ProgressFn &progress, bool clamp, bool levels,
                             const std::function<void(int channel, float *plane)> &read,
                             const std::function<void(int channel, const float *plane)> &write) {
  // Each channel and each work plane is written whole before it is read.
  const std::unique_ptr<float[]> channel = make_unfilled_plane(width, height);
  const std::unique_ptr<float[]> work_planes[4] = {
      make_unfilled_plane(width, height), make_unfilled_plane(width, height),
      make_unfilled_plane(width, height), make_unfilled_plane(width, height)};
  float *const work[4] = {work_planes[0].get(), work_planes[1].get(), work_planes[2].get(),
                          work_planes[3].get()};

  // The share counts all channels, not just the processed ones: with 4 channels and 3 processed,
  // the loop covers 0 to 0.75.
  const double step = 1.0 / channels;
  float start = 0.0f;
  for (int i = 0; i < processed; ++i) {
    read(i, channel.get());
    // Bytes are always finite; levels may hold NaN or infinities.
    const NonFiniteSamples found = levels ? find_non_finite(channel.get(), width, height) : NonFiniteSamples();
    // Declared outside the condition because the call below uses its data. It stands in for the
    // caller's weights, which stay unchanged for the next channel.
    std::vector<float> kept_weights;
    if (found.any()) kept_weights = set_aside(found, channel.get(), weights, width, height);
    const float end = static_cast<float>(start + step);
    CoreStatus status = remove_low_frequencies(settings, channel.get(), width, height,
                                               found.any() ? kept_weights.data() : weights, work, start, end,
                                               generator, progress, clamp, found.any() ? &found.at : nullptr);
    // Channels before this one are already written back by now; the failing one is not.
    if (!status.ok) return status;
    // The samples set aside return before the write, so a NaN in the input is still there in the
    // output.
    put_back(found, channel.get());
    write(i, channel.get());
    start = end;
  }
  return CoreStatus{};
}

}  // namespace

CoreStatus highpass_pixels(uint8_t *pixels, int width, int height, int bpp, int processed,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress) {
  // Widening before the multiplication keeps the product out of int range limits.
  const size_t row_stride = static_cast<size_t>(bpp) * width;
  // Bytes are clamped and skip the search for non-finite samples.
  return highpass_channels(
      width, height, bpp, processed, weights, settings, generator, progress, true, false,
      [&](int i, float *plane) { read_channel(height, plane, width, pixels, row_stride, bpp, i); },
      [&](int i, const float *plane) { write_channel(height, pixels, i, width, row_stride, bpp, plane); });
}

CoreStatus highpass_levels(float *levels, int width, int height, int channels, int processed, bool unbounded,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress) {
  const size_t row_stride = static_cast<size_t>(channels) * width;
  return highpass_channels(
      width, height, channels, processed, weights, settings, generator, progress, !unbounded, true,
      [&](int i, float *plane) { read_level_channel(height, plane, width, levels, row_stride, channels, i); },
      [&](int i, const float *plane) {
        // The write gets the same clamping choice as the filter, so unbounded levels are not cut
        // at the last step.
        write_level_channel(height, levels, i, width, row_stride, channels, plane, !unbounded);
      });
}
