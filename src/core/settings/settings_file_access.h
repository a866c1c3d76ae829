// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files on disk, for the batch tool and both dialogs alike, so
// that each says the same about the same file.
#pragma once

#include <string>

#include "core/settings/settings_file.h"

// Reads and checks the file at `path` (named so in messages); a file that
// cannot be opened is an error of the reading too.
SettingsFileReading load_settings_file(const std::string &path);

// Writes the file of `settings` at `path`, whole or not at all: an earlier
// file there is replaced only once the new one is complete. Returns what
// went wrong, or nothing.
std::string save_settings_file(const std::string &path, const OperationSettings &settings);
