// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/table_properties.h"

#include "core/settings/declared_ranges.h"

GParamSpec *float_property(const ParameterInfo &row, ValueRange range, const char *label) {
  GParamSpec *property =
      gegl_param_spec_double(g_intern_string(declared_name(row).c_str()), label, row.description, range.min,
                             range.max, row.default_value, row.dialog_range.min, row.dialog_range.max, 1.0,
                             PROPERTY_FLAGS);
  gegl_param_spec_double_set_steps(GEGL_PARAM_SPEC_DOUBLE(property), row.dialog_step, row.dialog_step * 10);
  gegl_param_spec_double_set_digits(GEGL_PARAM_SPEC_DOUBLE(property), 1);
  return property;
}

GParamSpec *int_property(const ParameterInfo &row, ValueRange range, const char *label) {
  GParamSpec *property = gegl_param_spec_int(
      g_intern_string(declared_name(row).c_str()), label, row.description, static_cast<gint>(range.min),
      static_cast<gint>(range.max), static_cast<gint>(row.default_value), static_cast<gint>(row.dialog_range.min),
      static_cast<gint>(row.dialog_range.max), 1.0, PROPERTY_FLAGS);
  gegl_param_spec_int_set_steps(GEGL_PARAM_SPEC_INT(property), static_cast<gint>(row.dialog_step),
                                static_cast<gint>(row.dialog_step * 10));
  return property;
}
