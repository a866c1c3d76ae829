// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/config_settings.h"

#include "core/settings/declared_ranges.h"

// Reads the operation's settings out of a GIMP procedure config. settings_from_config() hands a
// ConfigValues to read_operation_settings(), which asks value() for a table row; value() finds the
// property by the row's declared name and turns an int, boolean, double or choice nick into one
// double. An empty result means that the config has nothing to say for that row.
std::optional<double> ConfigValues::value(const ParameterInfo &row) const {
  const std::string name = declared_name(row);
  GParamSpec *property = g_object_class_find_property(G_OBJECT_GET_CLASS(config_), name.c_str());
  if (!property) return std::nullopt;
  // A call sets the procedure's arguments; its aux arguments hold the last
  // values, which a non-interactive run does not take.
  if (run_mode_ == GIMP_RUN_NONINTERACTIVE &&
      gimp_procedure_find_aux_argument(gimp_procedure_config_get_procedure(config_), name.c_str()))
    return std::nullopt;
  GValue value = G_VALUE_INIT;
  g_value_init(&value, property->value_type);
  g_object_get_property(G_OBJECT(config_), name.c_str(), &value);
  // Stays empty for a property type not tested below and for a string that is none of the row's
  // nicks; the second of three nicks gives 1.
  std::optional<double> number;
  if (G_VALUE_HOLDS_INT(&value)) number = g_value_get_int(&value);
  if (G_VALUE_HOLDS_BOOLEAN(&value)) number = g_value_get_boolean(&value) ? 1 : 0;
  if (G_VALUE_HOLDS_DOUBLE(&value)) number = g_value_get_double(&value);
  // A choice holds its nick.
  if (G_VALUE_HOLDS_STRING(&value) && row.choices)
    for (int index = 0; row.choices[index]; ++index)
      if (g_strcmp0(g_value_get_string(&value), row.choices[index]) == 0) number = index;
  g_value_unset(&value);
  return number;
}

OperationSettings settings_from_config(GimpProcedureConfig *config, GimpRunMode run_mode) {
  return read_operation_settings(ConfigValues(config, run_mode));
}

const char *config_property(const ParameterInfo &row) { return g_intern_string(declared_name(row).c_str()); }
