// GEGL started in the test process with the freshly built module in a
// private user folder ($XDG_DATA_HOME/gegl-0.4/plug-ins), as GIMP finds it.
#pragma once

#include <gegl.h>

// Starts GEGL once per process; later calls do nothing.
void start_gegl_with_module();
