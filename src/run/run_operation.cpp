// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/run_operation.h"

#include "core/color/adjust_color.h"
#include "core/highpass/highpass_layer.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"

// Both scoped objects must be named locals: they last until `work` has returned, or thrown, and
// are then undone in reverse order. An unnamed temporary would end before the work began.
CoreStatus run_in_host_scope(LayerHost &host, const std::function<CoreStatus()> &work) {
  const ScopedCoreThreadCount threads(host.thread_count());
  const ScopedStillWanted wanted([&host] { return host.still_wanted(); });
  return work();
}

CoreStatus run_operation(LayerHost &host, const OperationSettings &settings, const KeptBlurs &kept) {
  return run_in_host_scope(host, [&] {
    if (settings.method == METHOD_COLOR)
      return adjust_color(host, settings, kept.layer_histograms, kept.template_histograms);
    return highpass_layer(host, settings, kept.layer_planes);
  });
}

bool kept_blurs_cover(const KeptBlurs &kept, const OperationSettings &settings, int width, int height, int channels,
                      bool masked) {
  if (settings.method == METHOD_COLOR)
    return kept.layer_histograms &&
           kept.layer_histograms->find(histogram_key(settings, width, height, channels, masked));
  // `holds` takes `masked` before `channels`, while `histogram_key` takes it after; bool and int
  // convert to each other, so a swap can compile unnoticed.
  return kept.layer_planes && kept.layer_planes->holds(settings, width, height, masked, channels);
}

