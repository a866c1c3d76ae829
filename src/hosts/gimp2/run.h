// SPDX-License-Identifier: GPL-3.0-or-later
// The run procedure the host calls for each invocation.
#pragma once

#include <libgimp/gimp.h>

void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals);
