// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass of a host's layer: read it whole, process every channel,
// hand it back.
#pragma once

#include "core/highpass/blurred_planes.h"
#include "core/operations/layer_host.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// A mask that does not cover the layer is ignored. Each call draws its
// Polynome samples from a freshly seeded generator, so a layer gives the same
// result in every run. The layer is written only when every channel succeeded.
// `kept` (or null) serves the host's layer and mask alone: its blurs are
// taken where they fit these settings, and this run's are kept.
CoreStatus highpass_layer(LayerHost &host, const OperationSettings &settings, BlurredPlanes *kept = nullptr);
