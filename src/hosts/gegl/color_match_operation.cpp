// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/color_match_operation.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/color/color_image.h"
#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "hosts/gegl/histogram_text.h"
#include "hosts/gegl/row_properties.h"
#include "hosts/gegl/table_properties.h"
#include "hosts/gegl/whole_input_filter.h"
#include "run/run_operation.h"

namespace {

// Implements a GEGL filter that remaps the input's channels so that their level distributions
// follow a template's histograms. The template comes as text in a property, so no second image is
// read while filtering. For each run, process turns the instance's properties into settings and
// the text into histograms; match_input then reads the layer, remaps it and hands it back. The
// table of settings rows is shared by all instances: class_init fills it, and the property
// accessors and settings_of depend on it.
struct PellisandColorMatch {
  GeglOperationFilter parent_instance;
  gchar *template_histograms;
  gchar *template_warning;
  RowValues values;
};

// GObject needs the parent's struct as the first member, here and in the instance struct, so that
// a pointer to either can be used as one to its parent.
struct PellisandColorMatchClass {
  GeglOperationFilterClass parent_class;
};

// The template's histograms come first; the settings' rows follow.
enum Property { PROP_0, PROP_TEMPLATE_HISTOGRAMS, PROP_TEMPLATE_WARNING, PROP_FIRST_ROW };

// Row ids begin after the two text properties, which take 1 and 2, so the first row is 3. A new
// text property belongs before PROP_FIRST_ROW and needs a case in text_slot.
RowProperties properties{PROP_FIRST_ROW, METHOD_COLOR};

// Gives the address of the instance's own string for a text property, or null for any other id.
// Both accessors ask here first and take null as the sign to try the settings rows.
gchar **text_slot(PellisandColorMatch *self, guint id) {
  if (id == PROP_TEMPLATE_HISTOGRAMS) return &self->template_histograms;
  if (id == PROP_TEMPLATE_WARNING) return &self->template_warning;
  return nullptr;
}

PellisandColorMatch *self_of(gpointer object) { return static_cast<PellisandColorMatch *>(object); }

void set_property(GObject *object, guint id, const GValue *value, GParamSpec *pspec) {
  PellisandColorMatch *self = self_of(object);
  if (gchar **slot = text_slot(self, id)) {
    // The instance owns its copy, so the old one is freed before it is replaced. Null is fine on
    // both sides: g_free ignores it, and duplicating a null string stores null, which process
    // treats as empty text.
    g_free(*slot);
    *slot = g_value_dup_string(value);
  } else if (!set_row_property(properties, &self->values, id, value)) {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void get_property(GObject *object, guint id, GValue *value, GParamSpec *pspec) {
  PellisandColorMatch *self = self_of(object);
  // g_value_set_string makes a copy, so the caller's value stays valid when the property is set
  // again.
  if (gchar **slot = text_slot(self, id))
    g_value_set_string(value, *slot);
  else if (!get_row_property(properties, self->values, id, value))
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void finalize(GObject *object) {
  g_free(self_of(object)->template_histograms);
  g_free(self_of(object)->template_warning);
  // The parent's finalize has to come last: it tears down the base instance, after which the
  // strings could no longer be reached through it.
  G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

// Data, not a setting: GIMP's filter dialog does not show it.
GParamSpec *histograms_property() {
  GParamSpec *property =
      g_param_spec_string(TEMPLATE_HISTOGRAMS_PROPERTY, "Template histograms",
                          "The template's level histograms, measured when the plug-in attached the filter "
                          "(its mask and blur included); empty leaves the layer as it is",
                          "", PROPERTY_FLAGS);
  gegl_param_spec_set_property_key(property, "visible", "0");
  return property;
}

// Shown by GIMP's filter dialog as a warning while it holds text, which it
// does by default: a filter made anew or reset has no template.
GParamSpec *warning_property() {
  GParamSpec *property = g_param_spec_string(
      TEMPLATE_WARNING_PROPERTY, "No template measured",
      "Why the filter leaves the layer as it is, while it has no template's histograms",
      "This filter has no template and leaves the layer as it is (a Reset or the GEGL Operation tool starts "
      "without one). To measure a template, remove this filter and run Filters > Map > Pellisand... on the "
      "layer, with \"Keep editable\" ticked on the Adjust color page.",
      PROPERTY_FLAGS);
  gegl_param_spec_set_property_key(property, "error", "true");
  return property;
}

// Told otherwise than the plug-in's argument: the template was measured
// already, with its blur as it was set then.
GParamSpec *blur_property() {
  const ParameterInfo &info = procedure_parameter(PARAM_COLOR_BLUR);
  // Interned strings last as long as the process, so the name and title stay valid for the
  // property however it keeps them, even once the strings built here are gone.
  return g_param_spec_boolean(g_intern_string(declared_name(info).c_str()),
                              g_intern_string(setting_title(info).c_str()),
                              "Blurs this layer a little before its levels are compared, so that noise and fine "
                              "grain do not steer the match; the result keeps every detail. The template was "
                              "measured with the blur as it was set when the filter was attached",
                              info.default_value != 0, PROPERTY_FLAGS);
}

OperationSettings settings_of(const PellisandColorMatch *self) {
  SettingValues values;
  // The method is set by hand, ahead of the rows' values, so that read_operation_settings reads
  // the settings of a colour adjustment.
  values.set(procedure_parameter(PARAM_METHOD), METHOD_COLOR);
  add_row_values(properties, self->values, &values);
  return read_operation_settings(values);
}

// The layer's histograms come from the whole input; every pixel is
// remapped as the plug-in remaps levels of any precision but 8 bits.
CoreStatus match_input(FilterLayerHost &host, const ChannelHistograms &templ, const OperationSettings &settings) {
  LayerImage layer;
  CoreStatus status = host.read_layer(LayerRole::LAYER, &layer);
  if (!status.ok) return status;
  // A channel the template lacks (an alpha GIMP adds for the filter) keeps its levels.
  const int matched = std::min(layer.channels, static_cast<int>(templ.bins.size()));
  // The copy gets one entry for each channel of the layer, the added ones with empty bins and a
  // total of 0. Four layer channels against a template of three give matched = 3 and an empty
  // fourth entry; one layer channel against three gives matched = 1 and drops the other two.
  ChannelHistograms padded = templ;
  padded.bins.resize(static_cast<size_t>(layer.channels), LevelBins{});
  padded.totals.resize(static_cast<size_t>(layer.channels), 0.0);
  // The layer is remapped in place, so the same image is handed over below. After a failure the
  // return comes first and no half-matched layer is passed on.
  status = match_image_to_histograms(layer, nullptr, padded, matched, settings,
                                     [&host](double position) { host.report_progress(position); });
  if (!status.ok) return status;
  return host.hand_over_result(std::move(layer));
}

// The rectangle and the level that GEGL passes stay unnamed: the histograms need the whole input,
// whichever part was asked for.
gboolean process(GeglOperation *operation, GeglBuffer *input, GeglBuffer *output, const GeglRectangle *, gint) {
  const PellisandColorMatch *self = self_of(operation);
  const OperationSettings settings = settings_of(self);
  // A null string becomes an empty one here, so both end in the same "no template" failure below.
  const std::string text = self->template_histograms ? self->template_histograms : "";
  return process_whole_input(operation, input, output, settings, [&](FilterLayerHost &host) {
    ChannelHistograms templ;
    // Tested before the text is parsed, so that a filter without a template is told apart from one
    // whose text cannot be read.
    if (text.empty()) return core_failure("Pellisand: the colour match has no template histograms");
    if (!histograms_from_text(text, &templ))
      return core_failure("Pellisand: the colour match's template histograms are not readable");
    return run_in_host_scope(host, [&] { return match_input(host, templ, settings); });
  });
}

void class_init(gpointer klass, gpointer) {
  GObjectClass *object_class = G_OBJECT_CLASS(klass);
  // The accessors must be in place before the first property is installed, because GObject checks
  // for them at that moment.
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  object_class->finalize = finalize;
  g_object_class_install_property(object_class, PROP_TEMPLATE_HISTOGRAMS, histograms_property());
  g_object_class_install_property(object_class, PROP_TEMPLATE_WARNING, warning_property());
  install_row_property(object_class, &properties, procedure_parameter(PARAM_COLOR_BLUR), blur_property());
  // The sigmas take the property that row_property builds from their table entry; the blur above
  // brings its own, as its description differs.
  for (int setting : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA})
    install_row_property(object_class, &properties, record_setting(setting), row_property(record_setting(setting)));
  install_extended_properties(object_class, &properties, METHOD_COLOR);

  GeglOperationClass *operation_class = GEGL_OPERATION_CLASS(klass);
  // Pieces matched one at a time would each be measured by their own histogram, and the same level
  // could come out differently on either side of a seam.
  compute_whole_input_at_once(operation_class);
  GEGL_OPERATION_FILTER_CLASS(klass)->process = process;

  // No gimp:menu-path: without a template's histograms, which only the
  // plug-in measures, the filter from a menu would change nothing. The
  // plug-in's dialog attaches it.
  gegl_operation_class_set_keys(
      operation_class, "name", COLOR_MATCH_OPERATION_NAME, "title", COLOR_MATCH_OPERATION_TITLE, "categories",
      "color", "description",
      "Matches each channel's level distribution to a template's histograms measured by Pellisand's plug-in "
      "(Pellisand's colour adjustment)",
      nullptr);
}

}  // namespace

// To be called while `module` is being loaded, as GTypeModule requires. This registers just the
// type; class_init runs later, when the class is first needed.
void register_color_match_operation(GTypeModule *module) {
  // The fields go by position: class size, two base hooks, class_init, class finalizer and data,
  // instance size, preallocation, instance init and value table. No instance init is given:
  // GObject zeroes a new instance, so both strings start as null.
  const GTypeInfo info = {sizeof(PellisandColorMatchClass), nullptr, nullptr, class_init, nullptr, nullptr,
                          sizeof(PellisandColorMatch), 0, nullptr, nullptr};
  g_type_module_register_type(module, GEGL_TYPE_OPERATION_FILTER, "PellisandColorMatch", &info,
                              static_cast<GTypeFlags>(0));
}
