// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting of the procedure, described once: its name, type, default,
// the range a script may pass, the range the dialog offers and what it means.
// Registration, call decoding, validation, the dialogs, the batch tool and
// the tests read their names, ranges and defaults from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "core/settings/operation_settings.h"

// SWITCH is an INT32 of 0 or 1: GIMP 2.10 passes it as an int32, GIMP 3
// declares it as a boolean. CHOICE is an INT32 that numbers the row's
// choices: GIMP 3 offers it by their nicks.
enum class ParameterType { RUN_MODE, IMAGE, DRAWABLE, INT32, SWITCH, CHOICE, FLOAT };

// The field of OperationSettings a setting fills; none for settings that are
// only stored and carried.
using SettingMember = std::variant<std::monostate, int32_t OperationSettings::*, uint32_t OperationSettings::*,
                                   bool OperationSettings::*, float OperationSettings::*, double OperationSettings::*>;

struct ValueRange {
  double min;
  double max;
};

struct ParameterInfo {
  const char *name;  // as GIMP 2.10 scripts see it; GIMP 3 spells '_' as '-'
  ParameterType type;
  const char *description;
  double default_value;
  ValueRange call_range;    // what a call may pass; sigmas are checked against it
  ValueRange dialog_range;  // what a dialog's control takes, typed
  ValueRange slider_range;  // what its slider spans: the soft range where the toolkit has one
  double dialog_step;
  SettingMember member;
  // Whether a run with these settings reads the member; null: none does.
  bool (*read_by)(const OperationSettings &settings);
  // The call parameter whose value a source that lacks this setting gives
  // it (the colour blur's sigmas take the call's xsigma and ysigma), or -1.
  int falls_back_to;
  // A CHOICE's nicks by value, ending with null; null for other types.
  const char *const *choices;
  // How both dialogs label the setting's control, and the GEGL property
  // its nick (without the colon); null for the rows whose control is a
  // page, a radio group or a frame of its own, or that none offers.
  const char *dialog_label;
  // What the control does to the photo, in plain words with typical values
  // and units: the tooltip of both dialogs' control and the GEGL property's
  // blurb. Apart from `description`, which GIMP registers and keeps as it
  // was; null for the rows no dialog offers.
  const char *tooltip;
};

// The procedure's parameters by position, as GIMP 2.10 scripts pass them.
enum ParameterIndex : int {
  PARAM_RUN_MODE,
  PARAM_IMAGE,
  PARAM_DRAWABLE,
  PARAM_METHOD,
  PARAM_TEMPLATE,
  PARAM_COLOR_BLUR,
  PARAM_XSIGMA,
  PARAM_YSIGMA,
  PARAM_KPOWER,
  PARAM_DEGREE_X,
  PARAM_DEGREE_Y,
  PARAM_NSAMPLES,
  PARAM_COPYLF,
  PARAMETER_COUNT
};

const ParameterInfo &procedure_parameter(int index);

// Settings kept with the last values that no call parameter sets directly:
// the colour blur's own sigma pair (the call's xsigma and ysigma fill it too)
// and a third pair that is only carried.
enum RecordSettingIndex : int {
  SETTING_COLOR_XSIGMA,
  SETTING_COLOR_YSIGMA,
  SETTING_AUX_XSIGMA,
  SETTING_AUX_YSIGMA,
  RECORD_SETTING_COUNT
};

const ParameterInfo &record_setting(int index);

// Settings that came after the 13: plug-in-pellisand-extended takes them as
// its parameters 13 onwards, GIMP 3 and the batch tool as settings of their
// own, and GIMP 2.10's plug-in-pellisand runs with their defaults. Their
// defaults give the results of a run that knows nothing of them.
enum ExtendedSettingIndex : int {
  EXTENDED_CORRECTION,
  EXTENDED_STRENGTH,
  EXTENDED_TILE,
  EXTENDED_SETTING_COUNT
};

const ParameterInfo &extended_setting(int index);

// Settings only GIMP 3's procedure has; GIMP 2.10's 13 parameters and its
// stored record know none of them.
enum Gimp3SettingIndex : int {
  GIMP3_SETTING_EDITABLE,
  GIMP3_SETTING_COUNT
};

const ParameterInfo &gimp3_setting(int index);

// Whether some run of `method` reads `row`, a run of the colour adjustment
// with its blur on, as a user may switch it: what a dialog page or a filter
// of that method offers.
bool offered_for_method(const ParameterInfo &row, int32_t method);

// The tooltips of the high-pass's two methods, by method (METHOD_GAUSS,
// METHOD_POLYNOME), where each is a choice of its own.
const char *highpass_method_tooltip(int32_t method);

// The tooltip of a chain that keeps an X and a Y sigma equal.
extern const char *const SIGMA_CHAIN_TOOLTIP;

// Calls visit(row) for every row of the tables, in their order.
template <typename Visit>
void for_each_setting(Visit visit) {
  for (int i = 0; i < PARAMETER_COUNT; ++i) visit(procedure_parameter(i));
  for (int i = 0; i < EXTENDED_SETTING_COUNT; ++i) visit(extended_setting(i));
  for (int i = 0; i < RECORD_SETTING_COUNT; ++i) visit(record_setting(i));
  for (int i = 0; i < GIMP3_SETTING_COUNT; ++i) visit(gimp3_setting(i));
}

// The position of a call parameter among plug-in-pellisand-extended's: the
// 13 of plug-in-pellisand, then the extended settings; -1 for the rows of
// the other tables.
int parameter_position(const ParameterInfo &row);
constexpr int EXTENDED_PARAMETER_COUNT = PARAMETER_COUNT + EXTENDED_SETTING_COUNT;

// plug-in-pellisand-extended's parameter at `position`.
const ParameterInfo &call_parameter(int position);
