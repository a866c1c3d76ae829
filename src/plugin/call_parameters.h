// Settings of a non-interactive call, taken from its parameters by position.
#pragma once

#include <libgimp/gimp.h>

#include "plugin/filter_settings.h"

// Reads parameters 3 to 12; the caller has checked that all 13 are there.
void settings_from_parameters(const GimpParam *param, FilterSettings *settings);

// The template id the call named, kept as it was even when the settings hold
// -1 because it is not a layer, so the colour adjustment can say what was
// wrong with it; -1 when no non-interactive call named one.
gint32 requested_template();
