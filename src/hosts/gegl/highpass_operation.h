// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand:highpass, the high-pass as a GEGL operation, so that GIMP 3 can
// keep it as an editable (non-destructive) filter and any GEGL program can
// run it. Its properties carry the GIMP 3 procedure's names, ranges and
// defaults.
#pragma once

#include <gegl-plugin.h>

// Registers the operation's type (and its method enum) with GEGL's module.
void register_highpass_operation(GTypeModule *module);
