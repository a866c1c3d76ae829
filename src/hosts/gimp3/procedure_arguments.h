// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments of plug-in-pellisand as GIMP 3 declares them.
#pragma once

#include <libgimp/gimp.h>

void add_pellisand_arguments(GimpProcedure *procedure);
