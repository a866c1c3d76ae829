// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a run's settings before any pixel is read: the sigmas the chosen
// operation will blur with must lie in the table's range.
#pragma once

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

CoreStatus validate_settings(const OperationSettings &settings);
