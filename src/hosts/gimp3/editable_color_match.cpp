// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/editable_color_match.h"

#include <string>

#include "core/settings/procedure_info.h"
#include "hosts/gegl/color_match_operation.h"
#include "hosts/gegl/histogram_text.h"
#include "hosts/gegl/template_histograms.h"
#include "hosts/gimp3/editable_filter.h"
#include "hosts/gimp3/gimp3_layer_host.h"

namespace {

// Turns a template into a colour match filter that carries the template's histograms as text.
// measure_color_match_filter() reads through a Gimp3LayerHost and fills a ColorMatchFilter, and
// configure_color_match_filter() puts that and the settings on a config.
// append_color_match_filter() runs both for a filter that stays, while the canvas preview calls
// them separately to update the filter it already shows.
std::string channel_count(int channels) {
  return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

}  // namespace

CoreStatus measure_color_match_filter(GimpDrawable *layer, GimpDrawable *templ, const OperationSettings &settings,
                                      ColorMatchFilter *filter) {
  Gimp3LayerHost host(layer, templ);
  ChannelHistograms histograms;
  int template_channels = 0;
  const CoreStatus measured = measure_template_histograms(host, settings, &histograms, &template_channels);
  if (!measured.ok) return measured;
  // This count includes alpha: an RGBA layer has 4, so a template measured with 3 is refused. The
  // filter is not filled in that case.
  const int layer_channels = babl_format_get_n_components(gimp_drawable_get_format(layer));
  if (template_channels != layer_channels)
    return core_failure("Pellisand: the template has " + channel_count(template_channels) +
                        " per pixel but the layer has " + channel_count(layer_channels) +
                        "; they must have as many; the layer is unchanged");
  filter->histograms = histograms_to_text(histograms);
  // The filter's name, in the layer's list of filters and its dialog's title, tells the template.
  gchar *template_name = gimp_item_get_name(GIMP_ITEM(templ));
  // The canvas preview compares titles, so a template of another name makes it build a new filter
  // instead of updating the shown one.
  filter->title = std::string(COLOR_MATCH_OPERATION_TITLE) + " (template: " + template_name + ")";
  g_free(template_name);
  return CoreStatus{};
}

void configure_color_match_filter(GObject *config, const ColorMatchFilter &filter, const OperationSettings &settings) {
  g_object_set(config, TEMPLATE_HISTOGRAMS_PROPERTY, filter.histograms.c_str(), TEMPLATE_WARNING_PROPERTY, "",
               nullptr);
  set_filter_settings(config, settings);
}

CoreStatus append_color_match_filter(GimpDrawable *layer, GimpDrawable *templ, const OperationSettings &settings) {
  ColorMatchFilter filter;
  const CoreStatus measured = measure_color_match_filter(layer, templ, settings, &filter);
  // Returns before an undo group is opened, so a refused template leaves no step behind.
  if (!measured.ok) return measured;
  // Capturing by reference holds because append_editable_filter() calls the function before it
  // returns and does not keep it.
  return append_editable_filter(layer, COLOR_MATCH_OPERATION_NAME, filter.title.c_str(),
                                [&](GObject *config) { configure_color_match_filter(config, filter, settings); });
}
