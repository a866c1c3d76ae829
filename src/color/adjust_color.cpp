#include "color/adjust_color.h"

#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "color/color_pixels.h"
#include "plugin/call_parameters.h"
#include "plugin/host_progress.h"
#include "plugin/layer_pixels.h"

namespace {

struct Detach {
  void operator()(GimpDrawable *drawable) const { gimp_drawable_detach(drawable); }
};
using DrawableHandle = std::unique_ptr<GimpDrawable, Detach>;

CoreStatus refuse(const std::string &reason) {
  return core_failure("Pellisand: " + reason + "; the layer is unchanged");
}

// Why `id` cannot serve as a template, or empty when it is a layer.
std::string template_problem(gint32 id) {
  const std::string name = "the template " + std::to_string(id);
  if (id < 0) return "no template layer was chosen for the colour adjustment";
  if (!gimp_item_is_valid(id)) return name + " does not exist (any more)";
  if (gimp_item_is_layer_mask(id)) return name + " is a layer mask, not a layer";
  if (gimp_item_is_channel(id)) return name + " is a channel, not a layer";
  if (!gimp_item_is_layer(id)) return name + " is not a layer";
  return std::string();
}

std::string channel_count(int bpp) { return std::to_string(bpp) + (bpp == 1 ? " channel" : " channels"); }

const float *or_null(const std::vector<float> &weights) {
  return weights.empty() ? nullptr : weights.data();
}

}  // namespace

CoreStatus adjust_color(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings) {
  const gint32 template_id = settings.template_;
  std::string problem = template_problem(template_id);
  // The settings hold -1 for a template the call named but could not use;
  // the id it named tells what was wrong with it.
  if (template_id < 0 && requested_template() >= 0) problem = template_problem(requested_template());
  if (template_id < 0 && problem.empty()) problem = template_problem(-1);
  if (!problem.empty()) return refuse(problem);

  // The template is read whole before the layer changes: it may be the layer itself.
  LayerPixels template_pixels;
  std::vector<float> template_weights;
  {
    const DrawableHandle templ(gimp_drawable_get(template_id));
    if (!templ) return refuse("the template " + std::to_string(template_id) + " cannot be read");
    const int bpp = static_cast<int>(templ->bpp), layer_bpp = static_cast<int>(layer->bpp);
    if (bpp != layer_bpp)
      return refuse("the template has " + channel_count(bpp) + " per pixel but the layer has " +
                    channel_count(layer_bpp) + "; they must have as many");
    template_pixels = read_drawable_pixels(templ.get());
    // The template's mask id may come from stored settings and have gone stale.
    const gint32 mask_id = settings.template_mask;
    if (mask_id >= 0 && gimp_item_is_valid(mask_id) && gimp_item_is_drawable(mask_id)) {
      const DrawableHandle template_mask(gimp_drawable_get(mask_id));
      template_weights = read_fitting_mask(template_mask.get(), template_pixels.width, template_pixels.height);
    }
  }

  // The template's histograms are taken while the layer is read: the host
  // is only ever spoken to from this thread, and the core's other threads
  // would wait for the transfer anyway.
  ChannelHistograms histograms;
  const auto take_template_histograms = [&] {
    return channel_histograms(template_pixels.bytes.get(), template_pixels.width,
                              template_pixels.height, or_null(template_weights), template_pixels.bpp,
                              settings, &histograms, ProgressFn());
  };
  std::future<CoreStatus> template_status;
  try {
    template_status = std::async(std::launch::async, take_template_histograms);
  } catch (const std::system_error &) {
    template_status = std::async(std::launch::deferred, take_template_histograms);
  }
  LayerPixels pixels = read_drawable_pixels(layer);
  const std::vector<float> weights = read_fitting_mask(mask, pixels.width, pixels.height);
  CoreStatus status = template_status.get();
  if (!status.ok) return status;
  status = match_pixels_to_histograms(pixels.bytes.get(), pixels.width, pixels.height, or_null(weights),
                                      histograms, pixels.bpp, settings, host_progress());
  if (status.ok) status = write_layer_pixels(layer, pixels);
  return status;
}
