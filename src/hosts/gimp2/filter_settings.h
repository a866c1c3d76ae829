// SPDX-License-Identifier: GPL-3.0-or-later
// GIMP 2.10's settings record of one run. Its 72 bytes are also the format
// the host keeps as last values, so field order, widths and offsets are
// fixed. It carries drawable ids and fields no operation reads; the core
// sees only the OperationSettings taken from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"
#include "core/settings/setting_source.h"

struct FilterSettings {
  int32_t method;
  int32_t drawable;
  int32_t drawable_mask;
  int32_t template_;  // "template" is a C++ keyword
  int32_t template_mask;
  int32_t color_blur;
  float color_xsigma;
  float color_ysigma;
  float aux_xsigma;  // stored and carried, read by no operation
  float aux_ysigma;
  float hp_xsigma;
  float hp_ysigma;
  double kpower;  // stored and carried, read by no operation
  uint32_t degree_x;
  uint32_t degree_y;
  uint32_t nsamples;
  int32_t copylf;  // stored and carried, read by no operation
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the stored record is little-endian and copied verbatim");
static_assert(sizeof(FilterSettings) == 72, "stored record must stay 72 bytes");
static_assert(offsetof(FilterSettings, method) == 0, "stored layout");
static_assert(offsetof(FilterSettings, drawable) == 4, "stored layout");
static_assert(offsetof(FilterSettings, drawable_mask) == 8, "stored layout");
static_assert(offsetof(FilterSettings, template_) == 12, "stored layout");
static_assert(offsetof(FilterSettings, template_mask) == 16, "stored layout");
static_assert(offsetof(FilterSettings, color_blur) == 20, "stored layout");
static_assert(offsetof(FilterSettings, color_xsigma) == 24, "stored layout");
static_assert(offsetof(FilterSettings, color_ysigma) == 28, "stored layout");
static_assert(offsetof(FilterSettings, aux_xsigma) == 32, "stored layout");
static_assert(offsetof(FilterSettings, aux_ysigma) == 36, "stored layout");
static_assert(offsetof(FilterSettings, hp_xsigma) == 40, "stored layout");
static_assert(offsetof(FilterSettings, hp_ysigma) == 44, "stored layout");
static_assert(offsetof(FilterSettings, kpower) == 48, "stored layout");
static_assert(offsetof(FilterSettings, degree_x) == 56, "stored layout");
static_assert(offsetof(FilterSettings, degree_y) == 60, "stored layout");
static_assert(offsetof(FilterSettings, nsamples) == 64, "stored layout");
static_assert(offsetof(FilterSettings, copylf) == 68, "stored layout");

// The settings that came after the 13, stored in a record of their own
// beside the 72-byte one, which stays as it is: one double for each row of
// the table's later settings, in their order, copied verbatim. A record of
// another length (from before a setting was added) is not taken.
struct ExtendedRecord {
  double value[EXTENDED_SETTING_COUNT];
};

static_assert(sizeof(ExtendedRecord) == 8 * EXTENDED_SETTING_COUNT, "one double a setting");

// Both records as a source of the run's values: every setting they store.
class RecordSource : public SettingSource {
 public:
  RecordSource(const FilterSettings &record, const ExtendedRecord &extended) : record_(record), extended_(extended) {}
  std::optional<double> value(const ParameterInfo &row) const override;

 private:
  const FilterSettings &record_;
  const ExtendedRecord &extended_;
};

// Sets every stored setting of the records from `source` (a missing one by
// its fall-back or default); the drawables are left alone.
void fill_record(const SettingSource &source, FilterSettings *record);
void fill_extended_record(const SettingSource &source, ExtendedRecord *extended);

// The parameter table's defaults: today's results.
ExtendedRecord default_extended_record();

// The parameter table's defaults, and no drawables.
FilterSettings default_filter_settings();

// What the operations read of the records; of the 72-byte one alone, the
// later settings at their defaults.
OperationSettings operation_settings_of(const FilterSettings &settings, const ExtendedRecord &extended);
OperationSettings operation_settings_of(const FilterSettings &settings);

// Copies a stored record over `settings` only when it is exactly one record
// long; anything else (a record of an older or foreign layout) leaves the
// defaults standing. Returns whether the record was taken.
bool decode_stored_settings(const uint8_t *bytes, size_t size, FilterSettings *settings);
bool decode_stored_extended(const uint8_t *bytes, size_t size, ExtendedRecord *extended);
