// SPDX-License-Identifier: GPL-3.0-or-later
// The operation's settings from a GIMP 3 procedure config: the call's
// values, or the last values GIMP restored into it.
#pragma once

#include <libgimp/gimp.h>

#include "core/settings/operation_settings.h"
#include "core/settings/setting_source.h"

// The config's properties by the table's names ('-' for '_'). A
// non-interactive call is read as GIMP 2.10 decodes one: only its arguments
// count, so its one sigma pair feeds both the colour blur and the
// high-pass. Other runs also take the aux arguments the dialog sets, the
// colour blur's own pair among them.
class ConfigValues : public SettingSource {
 public:
  ConfigValues(GimpProcedureConfig *config, GimpRunMode run_mode) : config_(config), run_mode_(run_mode) {}
  std::optional<double> value(const ParameterInfo &row) const override;

 private:
  GimpProcedureConfig *config_;
  GimpRunMode run_mode_;
};

OperationSettings settings_from_config(GimpProcedureConfig *config, GimpRunMode run_mode);

// The name of `row`'s property in the procedure's config, interned so that
// it lives as long as the process.
const char *config_property(const ParameterInfo &row);
