#include "plugin/last_values.h"

#include <libgimp/gimp.h>

#include <vector>

#include "settings/procedure_info.h"

void load_last_values(FilterSettings *settings) {
  // Ask the size first: fetching copies the whole stored blob, whatever its length.
  const gint size = gimp_procedural_db_get_data_size(PROCEDURE_NAME);
  // Also the way out when nothing is stored, since the size is then 0.
  if (size != static_cast<gint>(sizeof(FilterSettings))) return;
  std::vector<uint8_t> bytes(sizeof(FilterSettings));
  if (gimp_procedural_db_get_data(PROCEDURE_NAME, bytes.data()))
    decode_stored_settings(bytes.data(), bytes.size(), settings);
}

void store_last_values(const FilterSettings &settings) {
  // Stores the struct's memory as it lies. A change of its size makes older records ignored, but
  // fields reordered at the same size would still pass the size check in load_last_values.
  gimp_procedural_db_set_data(PROCEDURE_NAME, &settings, sizeof settings);
}
