// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/row_properties.h"

#include <string>
#include <vector>

#include "core/settings/declared_ranges.h"
#include "hosts/gegl/table_properties.h"

namespace {

// Links GObject property ids to rows of the parameter table, and each row to one double in an
// instance. The enum types have to be registered before any property is made, since a choice's
// property looks its type up in this array. Installing appends a row and gives it the next id, so
// an id less first_id is the index by which values are set, read and handed to a run.
GType choice_types[EXTENDED_SETTING_COUNT];

const char *interned(const std::string &text) { return g_intern_string(text.c_str()); }

// Compares addresses, not contents, so `row` has to be the table's own entry; a copy would get
// G_TYPE_NONE.
GType choice_type(const ParameterInfo &row) {
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index)
    if (&extended_setting(index) == &row) return choice_types[index];
  return G_TYPE_NONE;
}

// The index of the property `id`, or -1.
int index_of(const RowProperties &rows, guint id) {
  // With first_id 1 and seven rows, ids 1 to 7 give the indices 0 to 6. The lower bound is tested
  // before the subtraction, which would wrap around in unsigned arithmetic.
  if (id < rows.first_id || id >= rows.first_id + static_cast<guint>(rows.count)) return -1;
  return static_cast<int>(id - rows.first_id);
}

}  // namespace

void register_extended_enums(GTypeModule *module) {
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index) {
    const ParameterInfo &row = extended_setting(index);
    if (row.type != ParameterType::CHOICE) continue;
    // GLib keeps the values for the type's lifetime: the module's, which is never unloaded.
    auto *values = new std::vector<GEnumValue>();
    // A null entry ends the choices. A choice's position becomes its enum value, so reordering the
    // table's choices changes what a stored number means.
    for (int value = 0; row.choices[value]; ++value)
      values->push_back({value, interned(declared_label(row.choices[value])), row.choices[value]});
    // GLib finds the end of the values by this zeroed entry.
    values->push_back({0, nullptr, nullptr});
    const std::string type_name = "Pellisand" + declared_label(row.name);
    choice_types[index] = g_type_module_register_enum(module, interned(type_name), values->data());
  }
}

void install_row_property(GObjectClass *klass, RowProperties *rows, const ParameterInfo &row, GParamSpec *property) {
  g_return_if_fail(rows->count < MAX_ROW_PROPERTIES);
  set_gimp_keys(row, rows->method, property);
  rows->rows[rows->count] = &row;
  // The id comes from the count before it is raised, which keeps the row's index and its id in
  // step.
  g_object_class_install_property(klass, rows->first_id + static_cast<guint>(rows->count), property);
  ++rows->count;
}

GParamSpec *row_property(const ParameterInfo &row) {
  // Interned, as PROPERTY_FLAGS promises GObject strings that outlive the property.
  const char *name = interned(declared_name(row));
  const char *label = interned(setting_title(row));
  const ValueRange range = declared_range(row);
  switch (row.type) {
    case ParameterType::CHOICE:
      return gegl_param_spec_enum(name, label, property_blurb(row), choice_type(row),
                                  static_cast<gint>(row.default_value), PROPERTY_FLAGS);
    case ParameterType::SWITCH:
      return g_param_spec_boolean(name, label, property_blurb(row), row.default_value != 0, PROPERTY_FLAGS);
    case ParameterType::FLOAT:
      return float_property(row, range, label);
    default:
      return int_property(row, range, label);
  }
}

void install_extended_properties(GObjectClass *klass, RowProperties *rows, int32_t method) {
  for (int index = 0; index < EXTENDED_SETTING_COUNT; ++index) {
    const ParameterInfo &row = extended_setting(index);
    // The same `row` reference goes to both calls, so that choice_type can recognise it by
    // address.
    if (offered_for_method(row, method)) install_row_property(klass, rows, row, row_property(row));
  }
}

bool set_row_property(const RowProperties &rows, RowValues *values, guint id, const GValue *value) {
  const int index = index_of(rows, id);
  if (index < 0) return false;
  double &slot = values->value[index];
  // GObject hands over a value of the property's own type, and row_property makes just these four
  // kinds, so one test matches. A double holds every gint exactly, so enums and counts come back
  // unchanged from the slot.
  if (G_VALUE_HOLDS_ENUM(value)) slot = g_value_get_enum(value);
  if (G_VALUE_HOLDS_BOOLEAN(value)) slot = g_value_get_boolean(value) ? 1 : 0;
  if (G_VALUE_HOLDS_INT(value)) slot = g_value_get_int(value);
  if (G_VALUE_HOLDS_DOUBLE(value)) slot = g_value_get_double(value);
  return true;
}

bool get_row_property(const RowProperties &rows, const RowValues &values, guint id, GValue *value) {
  const int index = index_of(rows, id);
  if (index < 0) return false;
  const double slot = values.value[index];
  if (G_VALUE_HOLDS_ENUM(value)) g_value_set_enum(value, static_cast<gint>(slot));
  if (G_VALUE_HOLDS_BOOLEAN(value)) g_value_set_boolean(value, slot != 0);
  if (G_VALUE_HOLDS_INT(value)) g_value_set_int(value, static_cast<gint>(slot));
  if (G_VALUE_HOLDS_DOUBLE(value)) g_value_set_double(value, slot);
  return true;
}

void add_row_values(const RowProperties &rows, const RowValues &values, SettingValues *source) {
  // Goes up to the installed count only, as the row pointers beyond it are null.
  for (int index = 0; index < rows.count; ++index) source->set(*rows.rows[index], values.value[index]);
}
