#include "highpass/highpass_pixels.h"

#include <cstddef>
#include <memory>

#include "highpass/low_frequency_removal.h"
#include "planes/channel_conversion.h"
#include "planes/plane.h"

CoreStatus highpass_pixels(uint8_t *pixels, int width, int height, int bpp, int processed,
                           const float *weights, const OperationSettings &settings, SamplingGenerator *generator,
                           const ProgressFn &progress) {
  // Each channel and each work plane is written whole before it is read.
  const std::unique_ptr<float[]> channel = make_unfilled_plane(width, height);
  const std::unique_ptr<float[]> work_planes[4] = {
      make_unfilled_plane(width, height), make_unfilled_plane(width, height),
      make_unfilled_plane(width, height), make_unfilled_plane(width, height)};
  float *const work[4] = {work_planes[0].get(), work_planes[1].get(), work_planes[2].get(),
                          work_planes[3].get()};

  const size_t row_stride = static_cast<size_t>(bpp) * width;
  const double step = 1.0 / bpp;
  float start = 0.0f;
  for (int i = 0; i < processed; ++i) {
    read_channel(height, channel.get(), width, pixels, row_stride, bpp, i);
    const float end = static_cast<float>(start + step);
    CoreStatus status = remove_low_frequencies(settings, channel.get(), width, height,
                                               weights, work, start, end, generator, progress);
    if (!status.ok) return status;
    write_channel(height, pixels, i, width, row_stride, bpp, channel.get());
    start = end;
  }
  return CoreStatus{};
}
