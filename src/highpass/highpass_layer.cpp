/*
 * Runs the in-memory filter between one read and one write of the host layer, and hands its status
 * on. The generator outlives each call, so a second run in the same process continues its
 * sequence.
 */
#include "highpass/highpass_layer.h"

#include <vector>

#include "highpass/highpass_pixels.h"
#include "plugin/host_progress.h"
#include "plugin/layer_pixels.h"

namespace {

// One process, one sequence: the samples continue from channel to channel.
SamplingGenerator process_generator;

}  // namespace

CoreStatus highpass_layer(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings) {
  LayerPixels pixels = read_drawable_pixels(layer);
  const std::vector<float> weights = read_fitting_mask(mask, pixels.width, pixels.height);
  // An empty weight vector is passed as null, which means an unweighted blur.
  CoreStatus status = highpass_pixels(pixels.bytes.get(), pixels.width, pixels.height, pixels.bpp,
                                      weights.empty() ? nullptr : weights.data(), settings,
                                      &process_generator, host_progress());
  if (status.ok) status = write_layer_pixels(layer, pixels);
  return status;
}
