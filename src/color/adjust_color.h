// The colour adjustment of a host's layer: read the template and the layer
// whole, match the layer's levels to the template's, hand the layer back.
#pragma once

#include "operations/layer_host.h"
#include "planes/core_status.h"
#include "settings/operation_settings.h"

// A mask that does not cover its layer is ignored. Without a usable
// template (the host says why), or with a template of another number of
// channels than the layer, it fails and writes nothing.
CoreStatus adjust_color(LayerHost &host, const OperationSettings &settings);
