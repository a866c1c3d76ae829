// SPDX-License-Identifier: GPL-3.0-or-later
// GObject properties of Pellisand's GEGL operations made from the rows of
// the parameter table: one set of flags, and one way to declare a number
// or a count, for both operations.
#pragma once

#include <gegl-plugin.h>

#include "core/settings/parameter_table.h"

// Set when the operation is made, so that every field starts at its default.
inline const GParamFlags PROPERTY_FLAGS =
    static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT | G_PARAM_STATIC_STRINGS);

// What a property's tooltip says: the row's plain-words tooltip, else its
// description.
const char *property_blurb(const ParameterInfo &row);

// The keys with which GIMP 3's property dialog chains the row's sigma pair
// and greys the row out while a run of the operation's `method` would not
// read it.
void set_gimp_keys(const ParameterInfo &row, int32_t method, GParamSpec *property);

// A number of `row` (a sigma, the strength), over `range`, with its
// dialog's range and steps and one decimal.
GParamSpec *float_property(const ParameterInfo &row, ValueRange range, const char *label);

// A whole number of `row`, over `range`, with its dialog's range and steps.
GParamSpec *int_property(const ParameterInfo &row, ValueRange range, const char *label);
