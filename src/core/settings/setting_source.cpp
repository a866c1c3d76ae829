// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/setting_source.h"

#include <type_traits>

namespace {

// Turns a source's optional doubles into an OperationSettings. read_operation_settings walks the
// table, setting_value settles what a row gets, and converted gives it the member's type;
// member_value goes the other way. SettingValues is a source backed by a small list searched by
// row address.
template <typename T>
T converted(double value) {
  if constexpr (std::is_same_v<T, bool>) {
    // Tested before the integer path, which would cut 0.5 to 0 and so to false.
    return value != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(value);
  } else {
    // Through int64, so that both an int32's bits and a stored uint32 arrive whole.
    return static_cast<T>(static_cast<int64_t>(value));
  }
}

}  // namespace

double setting_value(const SettingSource &source, const ParameterInfo &row) {
  if (const std::optional<double> own = source.value(row)) return *own;
  // The source is asked directly, so a missing call parameter leads to this row's own default, not
  // to that parameter's.
  if (row.falls_back_to >= 0)
    if (const std::optional<double> call = source.value(procedure_parameter(row.falls_back_to))) return *call;
  return row.default_value;
}

OperationSettings read_operation_settings(const SettingSource &source) {
  OperationSettings settings{};
  for_each_setting([&](const ParameterInfo &row) {
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          // Decided at compile time, since a row without a member has nothing to assign to.
          if constexpr (!std::is_same_v<Member, std::monostate>) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            settings.*member = converted<Value>(setting_value(source, row));
          }
        },
        row.member);
  });
  return settings;
}

std::optional<double> member_value(const OperationSettings &settings, const ParameterInfo &row) {
  return std::visit(
      [&](auto member) -> std::optional<double> {
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
          return std::nullopt;
        } else {
          return static_cast<double>(settings.*member);
        }
      },
      row.member);
}

void SettingValues::set(const ParameterInfo &row, double value) {
  for (Entry &entry : entries_)
    if (entry.row == &row) {
      entry.value = value;
      return;
    }
  entries_.push_back({&row, value});
}

std::optional<double> SettingValues::value(const ParameterInfo &row) const {
  for (const Entry &entry : entries_)
    if (entry.row == &row) return entry.value;
  return std::nullopt;
}
