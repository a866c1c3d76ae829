// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/filter_settings.h"

#include <cstring>
#include <type_traits>
#include <variant>

#include "core/settings/parameter_table.h"

namespace {

// Translates between the stored records and the parameter table. One list pairs table rows with
// members of FilterSettings; field_value reads through it and fill_fields writes through it, so
// both directions share the same mapping. The later settings need no list, as their index in
// ExtendedRecord follows from their place in the table. RecordSource joins both records into one
// source, from which operation_settings_of takes what the operations run with.
template <typename Record>
struct RecordField {
  const ParameterInfo &row;
  std::variant<int32_t Record::*, uint32_t Record::*, float Record::*, double Record::*> member;
};

// The record's fields by the table's rows; the drawables are ids of this
// session, not settings.
const std::vector<RecordField<FilterSettings>> &record_fields() {
  // Built once, on first use. Each entry keeps a reference to its row, so the rows must live as
  // long as this list. A member without an entry is neither read nor filled.
  static const std::vector<RecordField<FilterSettings>> fields = {
      {procedure_parameter(PARAM_METHOD), &FilterSettings::method},
      {procedure_parameter(PARAM_COLOR_BLUR), &FilterSettings::color_blur},
      {record_setting(SETTING_COLOR_XSIGMA), &FilterSettings::color_xsigma},
      {record_setting(SETTING_COLOR_YSIGMA), &FilterSettings::color_ysigma},
      {record_setting(SETTING_AUX_XSIGMA), &FilterSettings::aux_xsigma},
      {record_setting(SETTING_AUX_YSIGMA), &FilterSettings::aux_ysigma},
      {procedure_parameter(PARAM_XSIGMA), &FilterSettings::hp_xsigma},
      {procedure_parameter(PARAM_YSIGMA), &FilterSettings::hp_ysigma},
      {procedure_parameter(PARAM_KPOWER), &FilterSettings::kpower},
      {procedure_parameter(PARAM_DEGREE_X), &FilterSettings::degree_x},
      {procedure_parameter(PARAM_DEGREE_Y), &FilterSettings::degree_y},
      {procedure_parameter(PARAM_NSAMPLES), &FilterSettings::nsamples},
      {procedure_parameter(PARAM_COPYLF), &FilterSettings::copylf},
  };
  return fields;
}


// Finds the field by the address of the row, not by its contents, so a copy of a ParameterInfo
// matches nothing and gives nullopt.
template <typename Record>
std::optional<double> field_value(const std::vector<RecordField<Record>> &fields, const Record &record,
                                  const ParameterInfo &row) {
  for (const RecordField<Record> &field : fields)
    if (&field.row == &row)
      return std::visit([&](auto member) { return static_cast<double>(record.*member); }, field.member);
  return std::nullopt;
}

// std::visit calls the lambda with the member pointer the entry holds, so the conversion is chosen
// at compile time for each field type.
template <typename Record>
void fill_fields(const std::vector<RecordField<Record>> &fields, const SettingSource &source, Record *record) {
  for (const RecordField<Record> &field : fields) {
    const double value = setting_value(source, field.row);
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record->*member)>;
          // A whole-number member drops any fraction, so 2.9 is stored as 2. A value of 3000000000
          // is too large for int32 but reaches a uint32 member unchanged.
          if constexpr (std::is_floating_point_v<Value>) {
            record->*member = static_cast<Value>(value);
          } else {
            // Through int64, so that an int32's bits and a stored uint32 both arrive whole.
            record->*member = static_cast<Value>(static_cast<int64_t>(value));
          }
        },
        field.member);
  }
}

}  // namespace

std::optional<double> RecordSource::value(const ParameterInfo &row) const {
  // Tests whether a value is present, not whether it is non-zero: a stored 0 is returned like any
  // other.
  if (const std::optional<double> stored = field_value(record_fields(), record_, row)) return stored;
  const int position = parameter_position(row);
  // The later settings follow the first PARAMETER_COUNT rows, so the row at position
  // PARAMETER_COUNT reads value[0] and the next one value[1].
  if (position >= PARAMETER_COUNT) return extended_.value[position - PARAMETER_COUNT];
  return std::nullopt;
}

void fill_record(const SettingSource &source, FilterSettings *record) { fill_fields(record_fields(), source, record); }

void fill_extended_record(const SettingSource &source, ExtendedRecord *extended) {
  for (int i = 0; i < EXTENDED_SETTING_COUNT; ++i) extended->value[i] = setting_value(source, extended_setting(i));
}

ExtendedRecord default_extended_record() {
  ExtendedRecord extended{};
  // An empty SettingValues supplies nothing, so each setting ends at its fall-back or default.
  fill_extended_record(SettingValues(), &extended);
  return extended;
}

FilterSettings default_filter_settings() {
  FilterSettings s{};
  fill_record(SettingValues(), &s);
  // The list of fields has no entry for the four drawable ids, so fill_record leaves them at zero
  // and they are set here.
  s.drawable = static_cast<int32_t>(procedure_parameter(PARAM_DRAWABLE).default_value);
  s.drawable_mask = -1;
  s.template_ = static_cast<int32_t>(procedure_parameter(PARAM_TEMPLATE).default_value);
  s.template_mask = -1;
  return s;
}

OperationSettings operation_settings_of(const FilterSettings &settings, const ExtendedRecord &extended) {
  // The RecordSource only refers to the two records and lasts for this call; the result is
  // returned by value.
  return read_operation_settings(RecordSource(settings, extended));
}

OperationSettings operation_settings_of(const FilterSettings &settings) {
  // The temporary default record lives until the whole expression is done, so the references taken
  // to it inside the call stay valid.
  return operation_settings_of(settings, default_extended_record());
}

bool decode_stored_settings(const uint8_t *bytes, size_t size, FilterSettings *settings) {
  if (bytes == nullptr || size != sizeof(FilterSettings)) return false;
  // Copied byte by byte because `bytes` need not be aligned for the record's double.
  std::memcpy(settings, bytes, sizeof(FilterSettings));
  return true;
}

// A record stored with one setting fewer is 8 bytes short, so it is refused and `extended` keeps
// what it held.
bool decode_stored_extended(const uint8_t *bytes, size_t size, ExtendedRecord *extended) {
  if (bytes == nullptr || size != sizeof(ExtendedRecord)) return false;
  std::memcpy(extended, bytes, sizeof(ExtendedRecord));
  return true;
}
