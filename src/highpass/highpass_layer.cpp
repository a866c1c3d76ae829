#include "highpass/highpass_layer.h"

#include <vector>

#include "highpass/highpass_pixels.h"
#include "plugin/host_progress.h"
#include "plugin/layer_pixels.h"
#include "planes/channel_conversion.h"

namespace {

// One process, one sequence: the samples continue from channel to channel.
SamplingGenerator process_generator;

bool mask_fits(const GimpDrawable *mask, const LayerPixels &layer) {
  return mask && static_cast<int>(mask->width) == layer.width &&
         static_cast<int>(mask->height) == layer.height && mask->bpp == 1;
}

}  // namespace

CoreStatus highpass_layer(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings) {
  LayerPixels pixels = read_drawable_pixels(layer);
  std::vector<float> weights;
  if (mask_fits(mask, pixels)) {
    const LayerPixels mask_bytes = read_drawable_pixels(mask);
    weights.resize(mask_bytes.bytes.size());
    read_channel(pixels.height, weights.data(), pixels.width, mask_bytes.bytes.data(),
                 static_cast<size_t>(pixels.width), 1, 0);
  }
  CoreStatus status = highpass_pixels(pixels.bytes.data(), pixels.width, pixels.height, pixels.bpp,
                                      weights.empty() ? nullptr : weights.data(), settings,
                                      &process_generator, host_progress());
  if (status.ok) write_layer_pixels(layer, pixels);
  return status;
}
