// SPDX-License-Identifier: GPL-3.0-or-later
// The names and ranges with which GIMP 3's procedure arguments and the GEGL
// operation's properties declare the table's settings, so that a script, the
// dialog and an editable filter accept the same values.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings/parameter_table.h"

// The table's name with '-' for '_', as GObject properties spell it.
std::string declared_name(const ParameterInfo &info);

// The range of a call parameter (PARAM_METHOD, PARAM_XSIGMA, ...) as GIMP 3
// and GEGL declare it. GIMP 2.10 takes any int32 for the method and degrees,
// but every method above 2 acts as 2 and every degree from 4 up (or negative)
// as 4, so the dialog's ranges cover every distinct behaviour. The sigmas'
// lower end, 0, is excluded, while GObject ranges include theirs: the lowest
// declared sigma is the smallest positive float. The fit has 15 unknowns and
// fails with fewer samples.
ValueRange declared_range(int parameter);

// The range of any row as GIMP 3 and GEGL declare it: a call parameter's as
// above; a setting a run reads with a parameter standing in for it (the
// colour blur's sigmas), that parameter's; the rest as the table gives it.
ValueRange declared_range(const ParameterInfo &row);

// A name or nick as a label: "divide" is offered as "Divide".
std::string declared_label(const char *name);

// How a property names a row: its dialog label without the colon ("X
// Sigma:" as "X Sigma"), else its name as a label.
std::string setting_title(const ParameterInfo &row);

// The nick of a choice's value; the default's for a value it lacks (which
// then acts as the default).
const char *choice_nick(const ParameterInfo &row, int32_t value);

// The nick of a high-pass method, as the GEGL operation's enum and GIMP 3's
// choice of it name the value: any method but Gauss is Polynome.
const char *highpass_method_nick(int32_t method);
