// The operation's settings from a GIMP 3 procedure config: the call's
// values, or the last values GIMP restored into it.
#pragma once

#include <libgimp/gimp.h>

#include "settings/operation_settings.h"

// As the GIMP 2.10 host decodes a call: the one sigma pair feeds both the
// colour blur and the high-pass; degrees and counts are taken bit for bit
// as unsigned numbers.
OperationSettings settings_from_config(GimpProcedureConfig *config);
