// Program entry: the host drives everything through query and run.
#include <libgimp/gimp.h>

#include "plugin/registration.h"
#include "plugin/run.h"

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
