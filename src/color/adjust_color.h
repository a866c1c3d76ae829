// The colour adjustment on a host layer: read the template and the layer
// whole, match the layer's levels to the template's, write the layer back.
#pragma once

#include <libgimp/gimp.h>

#include "planes/core_status.h"
#include "plugin/filter_settings.h"

// `mask` may be null; a mask of another size or depth than its layer is
// ignored. Without a usable template (none, gone, not a layer, or another
// number of channels than the layer) it fails with a message saying which,
// and the layer is left untouched.
CoreStatus adjust_color(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings);
