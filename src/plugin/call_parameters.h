// Settings of a non-interactive call, taken from its parameters by position.
#pragma once

#include <libgimp/gimp.h>

#include "plugin/filter_settings.h"

// Reads parameters 3 to 12; the caller has checked that all 13 are there.
void settings_from_parameters(const GimpParam *param, FilterSettings *settings);
