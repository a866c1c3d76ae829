// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run's values come from: GIMP 2.10's call parameters or stored
// record, GIMP 3's procedure config, the batch tool's command line. Each
// host answers by the table's row; what a missing value becomes, the one
// sigma pair feeding both operations and the conversion to the operations'
// types are decided here, once for all of them.
#pragma once

#include <optional>
#include <vector>

#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"

class SettingSource {
 public:
  virtual ~SettingSource() = default;
  // The value the source holds for `row` (a switch as 0 or 1), or none.
  virtual std::optional<double> value(const ParameterInfo &row) const = 0;
};

// What `row` gets from `source`: its own value, else that of the call
// parameter it falls back to, else the table's default.
double setting_value(const SettingSource &source, const ParameterInfo &row);

// Every member from its row's setting_value. Counts and degrees are taken
// bit for bit as int32 (a negative one becomes a large unsigned number).
OperationSettings read_operation_settings(const SettingSource &source);

// The member of `row` as a number; nothing for a row that fills none.
std::optional<double> member_value(const OperationSettings &settings, const ParameterInfo &row);

// A source of values set one by one, for the command line and the tests.
class SettingValues : public SettingSource {
 public:
  void set(const ParameterInfo &row, double value);
  std::optional<double> value(const ParameterInfo &row) const override;

 private:
  struct Entry {
    const ParameterInfo *row;
    double value;
  };
  std::vector<Entry> entries_;
};
