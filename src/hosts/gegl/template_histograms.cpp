// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/template_histograms.h"

#include <vector>

#include "core/color/color_image.h"
#include "core/planes/core_threads.h"

// Reads the template and its mask through the host and measures the histograms under the host's
// thread count, which is set first and held until the function returns. A failed read ends it
// before `histograms` or `channels` is written.
CoreStatus measure_template_histograms(LayerHost &host, const OperationSettings &settings,
                                       ChannelHistograms *histograms, int *channels) {
  const ScopedCoreThreadCount threads(host.thread_count());
  LayerImage templ;
  const CoreStatus status = host.read_layer(LayerRole::TEMPLATE, &templ);
  if (!status.ok) return status;
  const std::vector<float> weights = host.read_mask(LayerRole::TEMPLATE, templ.width, templ.height);
  *channels = templ.channels;
  // An empty mask is passed on as null.
  return image_histograms(templ, weights.empty() ? nullptr : weights.data(), templ.channels, settings, histograms,
                          [&host](double position) { host.report_progress(position); });
}
