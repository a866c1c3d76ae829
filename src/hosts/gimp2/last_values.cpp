// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/last_values.h"

#include <libgimp/gimp.h>

#include <vector>

#include "core/settings/procedure_info.h"

namespace {

// Keeps both settings records and the preview toggle in GIMP's procedural data store, as raw bytes
// under separate keys. Each load compares the stored size with its own type before fetching, so
// the copy cannot overrun its buffer, and a mismatch leaves the caller's defaults standing.
constexpr const char *PREVIEW_TOGGLE_KEY = "plug-in-pellisand-preview";

}  // namespace

void load_last_values(FilterSettings *settings) {
  // Ask the size first: fetching copies the whole stored blob, whatever its length.
  const gint size = gimp_procedural_db_get_data_size(PROCEDURE_NAME);
  // Nothing stored fails this test as well, since no record has that size.
  if (size != static_cast<gint>(sizeof(FilterSettings))) return;
  std::vector<uint8_t> bytes(sizeof(FilterSettings));
  if (gimp_procedural_db_get_data(PROCEDURE_NAME, bytes.data()))
    decode_stored_settings(bytes.data(), bytes.size(), settings);
}

void store_last_values(const FilterSettings &settings) {
  // The bytes go out as they lie in memory; the size test on loading notices a changed length, not
  // reordered fields of equal length.
  gimp_procedural_db_set_data(PROCEDURE_NAME, &settings, sizeof settings);
}

void load_last_extended_values(ExtendedRecord *extended) {
  const gint size = gimp_procedural_db_get_data_size(EXTENDED_PROCEDURE_NAME);
  if (size != static_cast<gint>(sizeof(ExtendedRecord))) return;
  std::vector<uint8_t> bytes(sizeof(ExtendedRecord));
  if (gimp_procedural_db_get_data(EXTENDED_PROCEDURE_NAME, bytes.data()))
    decode_stored_extended(bytes.data(), bytes.size(), extended);
}

void store_last_extended_values(const ExtendedRecord &extended) {
  gimp_procedural_db_set_data(EXTENDED_PROCEDURE_NAME, &extended, sizeof extended);
}

bool load_preview_toggle() {
  // Stays 1 unless a value of exactly four bytes is stored.
  int32_t shown = 1;
  if (gimp_procedural_db_get_data_size(PREVIEW_TOGGLE_KEY) == static_cast<gint>(sizeof shown))
    gimp_procedural_db_get_data(PREVIEW_TOGGLE_KEY, &shown);
  return shown != 0;
}

void store_preview_toggle(bool shown) {
  const int32_t value = shown ? 1 : 0;
  gimp_procedural_db_set_data(PREVIEW_TOGGLE_KEY, &value, sizeof value);
}
