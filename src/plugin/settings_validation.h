// Checks a run's settings before any pixel is read: the sigmas the chosen
// operation will blur with must fit the blur's kernel.
#pragma once

#include "planes/core_status.h"
#include "plugin/filter_settings.h"

CoreStatus validate_settings(const FilterSettings &settings);
