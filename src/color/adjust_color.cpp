#include "color/adjust_color.h"

#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "color/color_image.h"
#include "planes/core_threads.h"

namespace {

std::string channel_count(int channels) {
  return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

const float *or_null(const std::vector<float> &weights) { return weights.empty() ? nullptr : weights.data(); }

}  // namespace

CoreStatus adjust_color(LayerHost &host, const OperationSettings &settings) {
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
  const auto take_template_histograms = [&] {
    const ScopedCoreWorkOnThread for_this_operation(work);
    return image_histograms(templ, or_null(template_weights), templ.channels, settings, &histograms, ProgressFn());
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
  status = match_image_to_histograms(layer, or_null(weights), histograms, channels_to_process(layer), settings,
                                     progress);
  if (!status.ok) return status;
  if (!host.still_wanted()) return cancelled();
  return host.hand_over_result(std::move(layer));
}
