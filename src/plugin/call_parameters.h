// Settings of a non-interactive call, taken from its parameters by position.
#pragma once

#include <libgimp/gimp.h>

#include "plugin/filter_settings.h"
#include "settings/setting_source.h"

// The 13 parameters as a source of the run's values; the caller has checked
// that all of them are there.
class CallParameters : public SettingSource {
 public:
  explicit CallParameters(const GimpParam *param) : param_(param) {}
  std::optional<double> value(const ParameterInfo &row) const override;

 private:
  const GimpParam *param_;
};

// Fills `settings` from the call. Returns the template id the call named,
// kept even when the settings hold -1 because it is not a layer, so that the
// refusal can say what it is.
gint32 settings_from_parameters(const GimpParam *param, FilterSettings *settings);
