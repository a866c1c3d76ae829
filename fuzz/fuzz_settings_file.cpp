// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file is whatever a user picks. Reading it either fails with a
// message placed in the file and keeps nothing, or takes it whole; what a
// whole reading sets, written out again, reads back whole to the same
// file. Input: the file's bytes.
#include <cstdint>
#include <string>

#include "core/settings/settings_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  const SettingsFileReading reading = read_settings_text("f", bytes);
  if (!reading.error.empty()) {
    FUZZ_CHECK(reading.error.rfind("f, line ", 0) == 0 || reading.error.rfind("f: ", 0) == 0);
    FUZZ_CHECK(reading.entries.empty());
    return 0;
  }
  const std::string written = settings_file_text(settings_with_file(default_operation_settings(), reading));
  const SettingsFileReading again = read_settings_text("f", written);
  FUZZ_CHECK(again.error.empty());
  FUZZ_CHECK(settings_file_text(settings_with_file(default_operation_settings(), again)) == written);
  return 0;
}
