// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/setting_keys.h"

#include <cstdio>

#include "core/planes/blur_kernel.h"
#include "core/settings/declared_ranges.h"

namespace {

// Ties the table's rows to the words, ranges and members by which a settings file or an option
// names them. named_settings picks the rows once, setting_key words them, and accepted_value tests
// a number against the range that accepted_range chooses. filled_row redirects a sigma under the
// colour adjustment to the row whose member it fills, and named_setting_offered asks about that
// row. Rows are told apart by address, so callers must pass the table's own references and not
// copies.
bool is_sigma(const ParameterInfo &row) {
  return &row == &procedure_parameter(PARAM_XSIGMA) || &row == &procedure_parameter(PARAM_YSIGMA);
}

// Seven digits: the largest sigma, 1000.3333, shows as 1000.333, which it
// takes, and not as 1000.33.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

}  // namespace

const std::vector<const ParameterInfo *> &named_settings() {
  static const std::vector<const ParameterInfo *> rows = [] {
    std::vector<const ParameterInfo *> named = {&procedure_parameter(PARAM_METHOD)};
    for_each_setting([&](const ParameterInfo &row) {
      // The method already stands first, so it is passed over here and not listed twice.
      if (row.read_by && row.falls_back_to < 0 && &row != named.front()) named.push_back(&row);
    });
    return named;
  }();
  return rows;
}

std::string setting_key(const ParameterInfo &row) {
  if (&row == &procedure_parameter(PARAM_NSAMPLES)) return "samples";
  if (&row == &procedure_parameter(PARAM_COLOR_BLUR)) return "blur";
  return declared_name(row);
}

const char *method_name(int32_t method) {
  if (method == METHOD_COLOR) return "color";
  return highpass_method_nick(method);
}

AcceptedRange accepted_range(const ParameterInfo &row) {
  if (is_sigma(row)) return {row.call_range.min, row.call_range.max, true};
  if (row.type == ParameterType::FLOAT) return {row.call_range.min, row.call_range.max, false};
  return {row.dialog_range.min, row.dialog_range.max, false};
}

std::string accepted_range_text(const AcceptedRange &range) {
  if (range.min_excluded) return "above " + number_text(range.min) + ", at most " + number_text(range.max);
  return number_text(range.min) + " to " + number_text(range.max);
}

bool accepted_value(const ParameterInfo &row, double value) {
  const AcceptedRange range = accepted_range(row);
  // Both comparisons are negated so that a NaN, for which they are false, is refused.
  if (!(range.min_excluded ? value > range.min : value >= range.min) || !(value <= range.max)) return false;
  // A double such as 1e-50 is above 0 but becomes 0 as a float, so the blur's check gets the
  // converted value.
  return !is_sigma(row) || blur_sigma_is_valid(static_cast<float>(value));
}

const ParameterInfo &filled_row(const ParameterInfo &row, int32_t method) {
  if (method == METHOD_COLOR)
    for (int i = 0; i < RECORD_SETTING_COUNT; ++i) {
      const ParameterInfo &own = record_setting(i);
      // A row without read_by is passed over even if it falls back to `row`, so a pair that is
      // merely carried is not returned.
      if (own.read_by && own.falls_back_to >= 0 && &procedure_parameter(own.falls_back_to) == &row) return own;
    }
  return row;
}

bool named_setting_offered(const ParameterInfo &row, int32_t method) {
  return offered_for_method(filled_row(row, method), method);
}
