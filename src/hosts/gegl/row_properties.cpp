#include "hosts/gegl/row_properties.h"

#include <string>
#include <vector>

#include "core/settings/declared_ranges.h"
#include "hosts/gegl/table_properties.h"

namespace {

GType choice_types[EXTENDED_SETTING_COUNT];

const char *interned(const std::string &text) { return g_intern_string(text.c_str()); }

GParamSpec *property_of(int index) {
  const ParameterInfo &row = extended_setting(index);
  const char *name = interned(declared_name(row));
  const char *label = interned(declared_label(row.name));
  switch (row.type) {
    case ParameterType::CHOICE:
      return gegl_param_spec_enum(name, label, row.description, choice_types[index],
                                  static_cast<gint>(row.default_value), PROPERTY_FLAGS);
    case ParameterType::SWITCH:
      return g_param_spec_boolean(name, label, row.description, row.default_value != 0, PROPERTY_FLAGS);
    default: {
      GParamSpec *property =
          gegl_param_spec_double(name, label, row.description, row.call_range.min, row.call_range.max,
                                 row.default_value, row.dialog_range.min, row.dialog_range.max, 1.0, PROPERTY_FLAGS);
      gegl_param_spec_double_set_steps(GEGL_PARAM_SPEC_DOUBLE(property), row.dialog_step, row.dialog_step * 10);
      return property;
    }
  }
}

}  // namespace

void register_extended_enums(GTypeModule *module) {
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index) {
    const ParameterInfo &row = extended_setting(index);
    if (row.type != ParameterType::CHOICE) continue;
    // GLib keeps the values for the type's lifetime: the module's, which is never unloaded.
    auto *values = new std::vector<GEnumValue>();
    for (int value = 0; row.choices[value]; ++value)
      values->push_back({value, interned(declared_label(row.choices[value])), row.choices[value]});
    values->push_back({0, nullptr, nullptr});
    const std::string type_name = "Pellisand" + declared_label(row.name);
    choice_types[index] = g_type_module_register_enum(module, interned(type_name), values->data());
  }
}

void install_extended_properties(GObjectClass *klass, guint first_id, int32_t method) {
  // What a run of the operation may read, its colour blur on.
  OperationSettings run = default_operation_settings();
  run.method = method;
  run.color_blur = true;
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index)
    if (extended_setting(index).read_by(run)) g_object_class_install_property(klass, first_id + index, property_of(index));
}

bool set_extended_property(ExtendedValues *values, guint index, const GValue *value) {
  if (index >= EXTENDED_SETTING_COUNT) return false;
  double &slot = values->value[index];
  if (G_VALUE_HOLDS_ENUM(value)) slot = g_value_get_enum(value);
  if (G_VALUE_HOLDS_BOOLEAN(value)) slot = g_value_get_boolean(value) ? 1 : 0;
  if (G_VALUE_HOLDS_DOUBLE(value)) slot = g_value_get_double(value);
  return true;
}

bool get_extended_property(const ExtendedValues &values, guint index, GValue *value) {
  if (index >= EXTENDED_SETTING_COUNT) return false;
  const double slot = values.value[index];
  if (G_VALUE_HOLDS_ENUM(value)) g_value_set_enum(value, static_cast<gint>(slot));
  if (G_VALUE_HOLDS_BOOLEAN(value)) g_value_set_boolean(value, slot != 0);
  if (G_VALUE_HOLDS_DOUBLE(value)) g_value_set_double(value, slot);
  return true;
}

void add_extended_values(const ExtendedValues &values, SettingValues *source) {
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index) source->set(extended_setting(index), values.value[index]);
}
