// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of a non-interactive call, taken from its parameters by position.
#pragma once

#include <libgimp/gimp.h>

#include "core/settings/setting_source.h"
#include "hosts/gimp2/filter_settings.h"

// A call's parameters as a source of the run's values: the first `count`
// of plug-in-pellisand-extended's (13 for plug-in-pellisand, whose runs
// take the later settings' defaults).
class CallParameters : public SettingSource {
 public:
  CallParameters(const GimpParam *param, int count) : param_(param), count_(count) {}
  std::optional<double> value(const ParameterInfo &row) const override;

 private:
  const GimpParam *param_;
  int count_;
};

// Fills `settings` from `call`, whose parameters are `param`. Returns the template id the call named,
// kept even when the settings hold -1 because it is not a layer, so that the
// refusal can say what it is.
gint32 settings_from_parameters(const CallParameters &call, const GimpParam *param, FilterSettings *settings);
