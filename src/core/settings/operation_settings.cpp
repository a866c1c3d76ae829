// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/operation_settings.h"

#include "core/settings/setting_source.h"

// Reads from an empty SettingValues, so no given value replaces a default.
OperationSettings default_operation_settings() { return read_operation_settings(SettingValues()); }
