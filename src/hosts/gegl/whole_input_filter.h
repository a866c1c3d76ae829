// SPDX-License-Identifier: GPL-3.0-or-later
// What Pellisand's GEGL operations share: each output pixel depends on the
// whole input (a global mean, a fit, a histogram), so the whole output is
// computed at once, on the core's own threads, on the input's float levels,
// and cached.
#pragma once

#include <gegl-plugin.h>

#include <functional>

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"
#include "hosts/gegl/filter_layer_host.h"

// Sets the class's prepare (float levels of the input's model), its regions
// (the whole input for any output) and one call per computation.
void compute_whole_input_at_once(GeglOperationClass *klass);

// The body of a filter's process: `compute` runs on a host of the whole
// input, through the run's one entry with `settings` (checked first); a
// failure is warned about and leaves the input as it is, as the plug-in
// leaves the layer. `compute` runs its core work in the host's scope
// (run_operation does).
gboolean process_whole_input(GeglOperation *operation, GeglBuffer *input, GeglBuffer *output,
                             const OperationSettings &settings,
                             const std::function<CoreStatus(FilterLayerHost &host)> &compute);
