// Every setting of the procedure, described once: its name, type, default,
// the range a script may pass, the range the dialog offers and what it means.
// Registration, call decoding, validation, the dialogs, the batch tool and
// the tests read their names, ranges and defaults from here.
#pragma once

#include <cstddef>

enum class ParameterType { RUN_MODE, IMAGE, DRAWABLE, INT32, FLOAT };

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
  ValueRange dialog_range;  // what the dialog's spin offers
  double dialog_step;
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

// Settings only GIMP 3's procedure has; GIMP 2.10's 13 parameters and its
// stored record know none of them.
enum Gimp3SettingIndex : int {
  GIMP3_SETTING_EDITABLE,
  GIMP3_SETTING_COUNT
};

const ParameterInfo &gimp3_setting(int index);

// A call parameter or record setting by name, or null.
const ParameterInfo *find_setting(const char *name);
