// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/declared_ranges.h"

#include <cstdint>
#include <limits>

#include "core/highpass/polynome_model.h"

std::string declared_name(const ParameterInfo &info) {
  std::string name = info.name;
  for (char &c : name)
    if (c == '_') c = '-';
  return name;
}

ValueRange declared_range(int parameter) {
  const ParameterInfo &info = procedure_parameter(parameter);
  switch (parameter) {
    case PARAM_XSIGMA:
    case PARAM_YSIGMA:
      return {std::numeric_limits<float>::denorm_min(), info.call_range.max};
    case PARAM_NSAMPLES:
      return {POLYNOME_TERM_COUNT, std::numeric_limits<int32_t>::max()};
    case PARAM_METHOD:
    case PARAM_DEGREE_X:
    case PARAM_DEGREE_Y:
      return info.dialog_range;
    default:
      return info.call_range;
  }
}

ValueRange declared_range(const ParameterInfo &row) {
  // Found by the row's address, so pass the table's own row: a copy gives -1 and misses the
  // special ranges.
  const int position = parameter_position(row);
  if (position >= 0 && position < PARAMETER_COUNT) return declared_range(position);
  // A setting a run reads takes the range of the parameter that stands in for it.
  if (row.read_by && row.falls_back_to >= 0) return declared_range(row.falls_back_to);
  return row.call_range;
}

const char *highpass_method_nick(int32_t method) { return method == METHOD_GAUSS ? "gauss" : "polynome"; }

const char *choice_nick(const ParameterInfo &row, int32_t value) {
  // The list must be present and end in a null pointer. With "subtract" and "divide" count is 2,
  // so value 5 takes the default, 0, and gives "subtract".
  int count = 0;
  while (row.choices[count]) ++count;
  return row.choices[value >= 0 && value < count ? value : static_cast<int>(row.default_value)];
}

std::string declared_label(const char *name) {
  std::string label = name;
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  return label;
}

std::string setting_title(const ParameterInfo &row) {
  if (!row.dialog_label) return declared_label(row.name);
  std::string title = row.dialog_label;
  if (!title.empty() && title.back() == ':') title.pop_back();
  return title;
}
