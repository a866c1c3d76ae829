// Settings of a non-interactive call, taken from its parameters by position.
#pragma once

#include <libgimp/gimp.h>

#include "plugin/filter_settings.h"

// Reads parameters 3 to 12; the caller has checked that all 13 are there.
// Returns the template id the call named, kept even when the settings hold
// -1 because it is not a layer, so that the refusal can say what it is.
gint32 settings_from_parameters(const GimpParam *param, FilterSettings *settings);
