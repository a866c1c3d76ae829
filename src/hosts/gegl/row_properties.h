// The settings that came after the 13 as properties of both GEGL
// operations, made from their rows: each is a property with GIMP 3's name,
// range and default, so that a new row needs nothing here.
#pragma once

#include <gegl-plugin.h>

#include "core/settings/parameter_table.h"
#include "core/settings/setting_source.h"

struct ExtendedValues {
  double value[EXTENDED_SETTING_COUNT];
};

// The enums of the rows that are choices, once per module.
void register_extended_enums(GTypeModule *module);

// One property for each row an operation of `method` reads, with the id
// first_id + the row's index.
void install_extended_properties(GObjectClass *klass, guint first_id, int32_t method);

// For the property of id first_id + index; false when there is none.
bool set_extended_property(ExtendedValues *values, guint index, const GValue *value);
bool get_extended_property(const ExtendedValues &values, guint index, GValue *value);

// Adds the values to a run's source.
void add_extended_values(const ExtendedValues &values, SettingValues *source);
