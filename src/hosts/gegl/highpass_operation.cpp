// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/highpass_operation.h"

#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/procedure_info.h"
#include "hosts/gegl/row_properties.h"
#include "hosts/gegl/table_properties.h"
#include "hosts/gegl/whole_input_filter.h"
#include "run/run_operation.h"

namespace {

// Adapts the core's high-pass to a GEGL filter whose properties come from rows of the parameter
// table. Registration makes the method enum and then the type, and class_init fills the shared row
// list while it installs the properties. After that, GObject's setter and getter keep each
// instance's values by property id, and process turns them into settings and runs the core on the
// whole input.
struct PellisandHighpass {
  // Has to stay first, since GObject and GEGL reach the instance through a pointer to its parent
  // type.
  GeglOperationFilter parent_instance;
  RowValues values;
};

struct PellisandHighpassClass {
  GeglOperationFilterClass parent_class;
};

// Shared by all instances: it maps property ids to rows, while the values are kept in each
// instance. Its `method` stays METHOD_GAUSS, which set_gimp_keys takes to mean either high-pass.
RowProperties properties;

// Must be set before class_init runs, because method_property builds its enum property from it.
GType method_type = 0;

// The high-pass methods only; the colour adjustment needs a template.
const GEnumValue METHODS[] = {
    {METHOD_GAUSS, "Gauss", highpass_method_nick(METHOD_GAUSS)},
    {METHOD_POLYNOME, "Polynome", highpass_method_nick(METHOD_POLYNOME)},
    {0, nullptr, nullptr}};

PellisandHighpass *self_of(gpointer object) { return static_cast<PellisandHighpass *>(object); }

void set_property(GObject *object, guint id, const GValue *value, GParamSpec *pspec) {
  if (!set_row_property(properties, &self_of(object)->values, id, value))
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void get_property(GObject *object, guint id, GValue *value, GParamSpec *pspec) {
  if (!get_row_property(properties, self_of(object)->values, id, value))
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

GParamSpec *method_property() {
  const ParameterInfo &info = procedure_parameter(PARAM_METHOD);
  // The name is interned because PROPERTY_FLAGS declares the strings static: GObject keeps the
  // pointer, and the temporary string is gone after this statement.
  return gegl_param_spec_enum(g_intern_string(declared_name(info).c_str()), "Method", property_blurb(info),
                              method_type, static_cast<gint>(info.default_value), PROPERTY_FLAGS);
}

// Pairs each stored value with its row again, so that the core's own reader builds the settings
// and no field is copied by hand here.
OperationSettings settings_of(const PellisandHighpass *self) {
  SettingValues values;
  add_row_values(properties, self->values, &values);
  return read_operation_settings(values);
}

// The kept mean and the fit are global: every output pixel depends on the
// whole input.
gboolean process(GeglOperation *operation, GeglBuffer *input, GeglBuffer *output, const GeglRectangle *, gint) {
  const OperationSettings settings = settings_of(self_of(operation));
  return process_whole_input(operation, input, output, settings,
                             [&settings](FilterLayerHost &host) { return run_operation(host, settings); });
}

void class_init(gpointer klass, gpointer) {
  GObjectClass *object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  // The order of installation gives the ids: the method gets 1, the five rows of the loop 2 to 6,
  // and the extended settings follow from 7. The two sigmas have to stay next to each other for
  // the dialog to chain them.
  install_row_property(object_class, &properties, procedure_parameter(PARAM_METHOD), method_property());
  for (int parameter : {PARAM_XSIGMA, PARAM_YSIGMA, PARAM_DEGREE_X, PARAM_DEGREE_Y, PARAM_NSAMPLES})
    install_row_property(object_class, &properties, procedure_parameter(parameter),
                         row_property(procedure_parameter(parameter)));
  install_extended_properties(object_class, &properties, METHOD_GAUSS);

  GeglOperationClass *operation_class = GEGL_OPERATION_CLASS(klass);
  compute_whole_input_at_once(operation_class);
  GEGL_OPERATION_FILTER_CLASS(klass)->process = process;

  gegl_operation_class_set_keys(
      operation_class, "name", HIGHPASS_OPERATION_NAME, "title", HIGHPASS_OPERATION_TITLE, "categories", "enhance",
      "description",
      "Removes uneven lighting channel by channel and keeps each channel's mean level (Pellisand's Gauss and "
      "Polynome high-pass)",
      "gimp:menu-path", PROCEDURE_MENU_FOLDER, "gimp:menu-label", HIGHPASS_OPERATION_MENU_LABEL, nullptr);
}

}  // namespace

void register_highpass_operation(GTypeModule *module) {
  method_type = g_type_module_register_enum(module, "PellisandHighpassMethod", METHODS);
  // No instance init is needed: the properties are construct properties, so GObject sets each of
  // them, to its default if nothing else is given, while it makes the instance.
  const GTypeInfo info = {sizeof(PellisandHighpassClass), nullptr, nullptr, class_init, nullptr, nullptr,
                          sizeof(PellisandHighpass), 0, nullptr, nullptr};
  g_type_module_register_type(module, GEGL_TYPE_OPERATION_FILTER, "PellisandHighpass", &info,
                              static_cast<GTypeFlags>(0));
}
