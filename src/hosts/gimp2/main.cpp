// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the host drives everything through query and run.
#include <libgimp/gimp.h>

#include "hosts/gimp2/registration.h"
#include "hosts/gimp2/run.h"

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
