// SPDX-License-Identifier: GPL-3.0-or-later
// The properties of Pellisand's GEGL operations, one per row of the
// parameter table, with their values kept by property id: an operation
// lists the rows it reads and writes no enum, field or get/set case of its
// own, and a new row of the later settings needs nothing here.
#pragma once

#include <gegl-plugin.h>

#include "core/settings/parameter_table.h"
#include "core/settings/setting_source.h"

constexpr int MAX_ROW_PROPERTIES = 16;

// An operation's rows in the order of their property ids, from first_id;
// filled once, by its class_init.
struct RowProperties {
  guint first_id = 1;
  int32_t method = METHOD_GAUSS;  // what the operation runs: a high-pass or the colour adjustment
  int count = 0;
  const ParameterInfo *rows[MAX_ROW_PROPERTIES] = {};
};

// An instance's values, by the same index; a switch as 0 or 1, a choice as
// its value.
struct RowValues {
  double value[MAX_ROW_PROPERTIES];
};

// The enums of the later settings that are choices, once per module.
void register_extended_enums(GTypeModule *module);

// Installs `property` for `row` with the next id.
void install_row_property(GObjectClass *klass, RowProperties *rows, const ParameterInfo &row, GParamSpec *property);

// A property made from `row` alone: a sigma, a count, a switch or a choice,
// labelled as the dialogs label it.
GParamSpec *row_property(const ParameterInfo &row);

// One property made from its row for each later setting that an operation
// of `method` reads.
void install_extended_properties(GObjectClass *klass, RowProperties *rows, int32_t method);

// For the property of `id`; false when it is none of the rows'.
bool set_row_property(const RowProperties &rows, RowValues *values, guint id, const GValue *value);
bool get_row_property(const RowProperties &rows, const RowValues &values, guint id, GValue *value);

// The values as a run's source.
void add_row_values(const RowProperties &rows, const RowValues &values, SettingValues *source);
