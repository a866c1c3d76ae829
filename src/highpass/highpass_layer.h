// The high-pass on a host layer: read it whole, process it, write it back.
#pragma once

#include <libgimp/gimp.h>

#include "planes/core_status.h"
#include "plugin/filter_settings.h"

// `mask` may be null; a mask of another size or depth is ignored. The layer
// is written only when every channel succeeded.
CoreStatus highpass_layer(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings);
