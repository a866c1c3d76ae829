// The operation's settings from a GIMP 3 procedure config: the call's
// values, or the last values GIMP restored into it.
#pragma once

#include <libgimp/gimp.h>

#include "settings/operation_settings.h"

// A non-interactive call as the GIMP 2.10 host decodes one: its one sigma
// pair feeds both the colour blur and the high-pass. Other runs take the
// colour blur's own pair (color-xsigma, color-ysigma) that the dialog sets.
// Degrees and counts are taken bit for bit as unsigned numbers.
OperationSettings settings_from_config(GimpProcedureConfig *config, GimpRunMode run_mode);
