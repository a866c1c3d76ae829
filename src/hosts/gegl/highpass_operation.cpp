#include "hosts/gegl/highpass_operation.h"

#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/procedure_info.h"
#include "hosts/gegl/row_properties.h"
#include "hosts/gegl/table_properties.h"
#include "hosts/gegl/whole_input_filter.h"
#include "run/run_operation.h"

namespace {

struct PellisandHighpass {
  GeglOperationFilter parent_instance;
  gint method;
  gdouble xsigma, ysigma;
  gint degree_x, degree_y, nsamples;
  ExtendedValues extended;
};

struct PellisandHighpassClass {
  GeglOperationFilterClass parent_class;
};

enum Property { PROP_0, PROP_METHOD, PROP_XSIGMA, PROP_YSIGMA, PROP_DEGREE_X, PROP_DEGREE_Y, PROP_NSAMPLES, PROP_EXTENDED };

GType method_type = 0;

// The high-pass methods only; the colour adjustment needs a template.
const GEnumValue METHODS[] = {
    {METHOD_GAUSS, "Gauss", highpass_method_nick(METHOD_GAUSS)},
    {METHOD_POLYNOME, "Polynome", highpass_method_nick(METHOD_POLYNOME)},
    {0, nullptr, nullptr}};

PellisandHighpass *self_of(gpointer object) { return static_cast<PellisandHighpass *>(object); }

gint *int_field(PellisandHighpass *self, guint id) {
  switch (id) {
    case PROP_METHOD: return &self->method;
    case PROP_DEGREE_X: return &self->degree_x;
    case PROP_DEGREE_Y: return &self->degree_y;
    case PROP_NSAMPLES: return &self->nsamples;
    default: return nullptr;
  }
}

gdouble *double_field(PellisandHighpass *self, guint id) {
  return id == PROP_XSIGMA ? &self->xsigma : id == PROP_YSIGMA ? &self->ysigma : nullptr;
}

void set_property(GObject *object, guint id, const GValue *value, GParamSpec *pspec) {
  PellisandHighpass *self = self_of(object);
  if (id == PROP_METHOD)
    self->method = g_value_get_enum(value);
  else if (gint *field = int_field(self, id))
    *field = g_value_get_int(value);
  else if (gdouble *number = double_field(self, id))
    *number = g_value_get_double(value);
  else if (id < PROP_EXTENDED || !set_extended_property(&self->extended, id - PROP_EXTENDED, value))
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void get_property(GObject *object, guint id, GValue *value, GParamSpec *pspec) {
  PellisandHighpass *self = self_of(object);
  if (id == PROP_METHOD)
    g_value_set_enum(value, self->method);
  else if (gint *field = int_field(self, id))
    g_value_set_int(value, *field);
  else if (gdouble *number = double_field(self, id))
    g_value_set_double(value, *number);
  else if (id < PROP_EXTENDED || !get_extended_property(self->extended, id - PROP_EXTENDED, value))
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

// A call parameter's property, declared as GIMP 3 declares its argument.
GParamSpec *parameter_property(int parameter, const char *label) {
  const ParameterInfo &row = procedure_parameter(parameter);
  return row.type == ParameterType::FLOAT ? sigma_property(row, declared_range(parameter), label)
                                          : int_property(row, declared_range(parameter), label);
}

GParamSpec *method_property() {
  const ParameterInfo &info = procedure_parameter(PARAM_METHOD);
  return gegl_param_spec_enum(g_intern_string(declared_name(info).c_str()), "Method",
                              "Low-frequency estimate: a Gaussian blur, or a polynomial surface fitted to it",
                              method_type, static_cast<gint>(info.default_value), PROPERTY_FLAGS);
}

OperationSettings settings_of(const PellisandHighpass *self) {
  SettingValues values;
  values.set(procedure_parameter(PARAM_METHOD), self->method);
  values.set(procedure_parameter(PARAM_XSIGMA), self->xsigma);
  values.set(procedure_parameter(PARAM_YSIGMA), self->ysigma);
  values.set(procedure_parameter(PARAM_DEGREE_X), self->degree_x);
  values.set(procedure_parameter(PARAM_DEGREE_Y), self->degree_y);
  values.set(procedure_parameter(PARAM_NSAMPLES), self->nsamples);
  add_extended_values(self->extended, &values);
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
  g_object_class_install_property(object_class, PROP_METHOD, method_property());
  g_object_class_install_property(object_class, PROP_XSIGMA, parameter_property(PARAM_XSIGMA, "X sigma"));
  g_object_class_install_property(object_class, PROP_YSIGMA, parameter_property(PARAM_YSIGMA, "Y sigma"));
  g_object_class_install_property(object_class, PROP_DEGREE_X, parameter_property(PARAM_DEGREE_X, "Degree X"));
  g_object_class_install_property(object_class, PROP_DEGREE_Y, parameter_property(PARAM_DEGREE_Y, "Degree Y"));
  g_object_class_install_property(object_class, PROP_NSAMPLES, parameter_property(PARAM_NSAMPLES, "Samples"));
  install_extended_properties(object_class, PROP_EXTENDED, METHOD_GAUSS);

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
  const GTypeInfo info = {sizeof(PellisandHighpassClass), nullptr, nullptr, class_init, nullptr, nullptr,
                          sizeof(PellisandHighpass), 0, nullptr, nullptr};
  g_type_module_register_type(module, GEGL_TYPE_OPERATION_FILTER, "PellisandHighpass", &info,
                              static_cast<GTypeFlags>(0));
}
