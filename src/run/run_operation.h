// One run of an operation on a host's layer, chosen by the settings' method.
#pragma once

#include "operations/layer_host.h"
#include "planes/core_status.h"
#include "settings/operation_settings.h"

// Uses the host's thread count for the length of the call, and its
// still_wanted() as the core's check between row blocks and fit iterations. The settings
// must have passed validate_settings.
CoreStatus run_operation(LayerHost &host, const OperationSettings &settings);

// The failure a host reports when a layer's buffers do not fit in memory.
CoreStatus out_of_memory(int width, int height);
