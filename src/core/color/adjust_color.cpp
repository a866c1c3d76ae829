// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/color/adjust_color.h"

#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/color/color_image.h"
#include "core/planes/core_cancel.h"
#include "core/planes/core_threads.h"

namespace {

std::string channel_count(int channels) {
  return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

const float *or_null(const std::vector<float> &weights) { return weights.empty() ? nullptr : weights.data(); }

// The image's histograms from `kept` when it holds them, else taken and
// kept. A run stopped while it took them leaves none: once stopped a run
// stays stopped, so still being wanted after them means they are whole.
CoreStatus kept_or_taken_histograms(KeptHistograms *kept, const HistogramKey &key,
                                    const std::function<CoreStatus(ChannelHistograms *)> &take,
                                    ChannelHistograms *histograms) {
  const ChannelHistograms *found = kept ? kept->find(key) : nullptr;
  if (found) {
    *histograms = *found;
    return CoreStatus{};
  }
  const CoreStatus status = take(histograms);
  if (status.ok && kept && core_work_wanted()) kept->keep(key, *histograms);
  return status;
}

}  // namespace

CoreStatus adjust_color(LayerHost &host, const OperationSettings &settings, KeptHistograms *layer_kept,
                        KeptHistograms *template_kept) {
  // The template is read whole before the layer changes: it may be the layer itself.
  LayerImage templ;
  CoreStatus status = host.read_layer(LayerRole::TEMPLATE, &templ);
  if (!status.ok) return status;
  const std::vector<float> template_weights = host.read_mask(LayerRole::TEMPLATE, templ.width, templ.height);

  // The template's histograms are taken while the layer is read: the host
  // is only ever spoken to from this thread, and the core's other threads
  // would wait for the transfer anyway. Every channel is taken, as the
  // layer's alpha lock is not known yet.
  ChannelHistograms histograms;
  const CoreWork work = current_core_work();  // so that the template's blur can be stopped too
  const HistogramKey template_key =
      histogram_key(settings, templ.width, templ.height, templ.channels, !template_weights.empty());
  const auto take_template_histograms = [&] {
    const ScopedCoreWorkOnThread for_this_operation(work);
    return kept_or_taken_histograms(
        template_kept, template_key,
        [&](ChannelHistograms *taken) {
          return image_histograms(templ, or_null(template_weights), templ.channels, settings, taken, ProgressFn());
        },
        &histograms);
  };
  std::future<CoreStatus> template_status;
  try {
    template_status = std::async(std::launch::async, take_template_histograms);
  } catch (const std::system_error &) {
    template_status = std::async(std::launch::deferred, take_template_histograms);
  }
  LayerImage layer;
  status = host.read_layer(LayerRole::LAYER, &layer);
  const CoreStatus template_result = template_status.get();
  if (!status.ok) return status;
  if (!template_result.ok) return template_result;
  if (templ.channels != layer.channels)
    return core_failure("Pellisand: the template has " + channel_count(templ.channels) +
                        " per pixel but the layer has " + channel_count(layer.channels) +
                        "; they must have as many; the layer is unchanged");
  if (!host.still_wanted()) return cancelled();

  const std::vector<float> weights = host.read_mask(LayerRole::LAYER, layer.width, layer.height);
  const ProgressFn progress = [&host](double position) { host.report_progress(position); };
  const int matched = channels_to_process(layer);
  ChannelHistograms layer_histograms;
  status = kept_or_taken_histograms(
      layer_kept, histogram_key(settings, layer.width, layer.height, matched, !weights.empty()),
      [&](ChannelHistograms *taken) {
        return image_histograms(layer, or_null(weights), matched, settings, taken, progress);
      },
      &layer_histograms);
  if (!status.ok) return status;
  remap_image_to_histograms(layer, histograms, layer_histograms, settings.strength);
  if (!host.still_wanted()) return cancelled();
  return host.hand_over_result(std::move(layer));
}
