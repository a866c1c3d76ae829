// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/highpass_layer.h"

#include <utility>
#include <vector>

#include "core/highpass/highpass_pixels.h"

// Reads the host's layer and mask, runs the byte or the float high-pass in place on the image held
// here, depending on the sample type, and hands that image over only after every channel succeeded
// and the host still wants it. A failure or a cancellation returns earlier, so partly processed
// pixels never reach the host.
CoreStatus highpass_layer(LayerHost &host, const OperationSettings &settings, BlurredPlanes *kept) {
  LayerImage layer;
  CoreStatus status = host.read_layer(LayerRole::LAYER, &layer);
  if (!status.ok) return status;
  const std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  SamplingGenerator generator;
  const ProgressFn progress = [&host](double position) { host.report_progress(position); };
  // An empty mask becomes a null pointer, which the high-pass takes as no weighting.
  const float *w = weights.empty() ? nullptr : weights.data();
  if (layer.type == SampleType::BYTES)
    status = highpass_pixels(layer.bytes.get(), layer.width, layer.height, layer.channels,
                             channels_to_process(layer), w, settings, &generator, progress, kept);
  else
    status = highpass_levels(layer.levels.get(), layer.width, layer.height, layer.channels,
                             channels_to_process(layer), layer.unbounded, w, settings, &generator, progress,
                             kept);
  if (!status.ok) return status;
  if (!host.still_wanted()) return cancelled();
  return host.hand_over_result(std::move(layer));
}
