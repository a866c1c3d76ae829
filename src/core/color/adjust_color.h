// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment of a host's layer: read the template and the layer
// whole, match the layer's levels to the template's, hand the layer back.
#pragma once

#include "core/color/kept_histograms.h"
#include "core/operations/layer_host.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// A mask that does not cover its layer is ignored. Without a usable
// template (the host says why), or with a template of another number of
// channels than the layer, it fails and writes nothing. `layer_kept` and
// `template_kept` (either may be null) each serve one image and its mask,
// the host's layer and its template: their histograms are taken where they
// fit these settings, and this run's are kept.
CoreStatus adjust_color(LayerHost &host, const OperationSettings &settings, KeptHistograms *layer_kept = nullptr,
                        KeptHistograms *template_kept = nullptr);
