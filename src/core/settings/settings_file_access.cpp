// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Enough to tell a settings file from something larger, which the reading refuses.
constexpr size_t READ_LIMIT = 64 * 1024 + 1;

std::string reason() { return std::strerror(errno); }

}  // namespace

SettingsFileReading load_settings_file(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    SettingsFileReading failed;
    failed.error = path + ": cannot be read: " + reason();
    return failed;
  }
  std::string bytes(READ_LIMIT, '\0');
  bytes.resize(std::fread(&bytes[0], 1, READ_LIMIT, file));
  const bool read_error = std::ferror(file);
  std::fclose(file);
  if (read_error) {
    SettingsFileReading failed;
    failed.error = path + ": cannot be read: " + reason();
    return failed;
  }
  return read_settings_text(path, bytes);
}

std::string save_settings_file(const std::string &path, const OperationSettings &settings) {
  const std::string text = settings_file_text(settings), partial = path + ".part";
  std::FILE *file = std::fopen(partial.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + reason();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int write_errno = errno;
  if (std::fclose(file) != 0 || !written) {
    if (!written) errno = write_errno;
    const std::string why = reason();
    std::remove(partial.c_str());
    return "cannot write " + path + ": " + why;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    const std::string why = reason();
    std::remove(partial.c_str());
    return "cannot write " + path + ": " + why;
  }
  return std::string();
}
