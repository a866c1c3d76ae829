// Reads a whole drawable through GEGL and writes it back through its shadow
// buffer: the pixel path of the GIMP 3 host, as yet without processing.
#pragma once

#include <libgimp/gimp.h>

// False when the pixels do not fit into memory; the drawable is then unchanged.
bool round_trip_layer(GimpDrawable *drawable);
