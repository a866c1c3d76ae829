// SPDX-License-Identifier: GPL-3.0-or-later
// The names a run's settings are given by outside GIMP: pellisand-batch's
// options and the keys of a settings file are the same words, so that a
// file reads like the command line it stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/parameter_table.h"

// The rows named, the method first: it decides what xsigma and ysigma
// mean. The colour blur's sigmas are not among them, as in a call: the
// method's one pair feeds whichever blur it runs.
const std::vector<const ParameterInfo *> &named_settings();

// "samples" for nsamples, "blur" for color_blur, else the name as GIMP 3
// declares it ("degree-x"). The batch option is "--" and the key.
std::string setting_key(const ParameterInfo &row);

// The method as its option names it: "color", "gauss" or "polynome".
const char *method_name(int32_t method);
constexpr int32_t METHOD_NAME_COUNT = 3;

// What a named setting accepts. Sigmas take what a call may pass, above
// 0; counts and degrees what the dialogs offer, the meaningful values;
// other numbers their call range.
struct AcceptedRange {
  double min;
  double max;
  bool min_excluded;
};
AcceptedRange accepted_range(const ParameterInfo &row);

// "above 0, at most 300" or "0 to 100", as messages and --help say it.
std::string accepted_range_text(const AcceptedRange &range);

// Whether `value` lies in `row`'s range; a sigma also where the blur takes
// it at float precision.
bool accepted_value(const ParameterInfo &row, double value);

// The row whose member a named setting fills under `method`: under the
// colour adjustment the colour blur's sigma that xsigma or ysigma feeds,
// else the row itself.
const ParameterInfo &filled_row(const ParameterInfo &row, int32_t method);

// Whether some run of `method` reads what the named setting fills.
bool named_setting_offered(const ParameterInfo &row, int32_t method);
