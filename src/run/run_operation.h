// SPDX-License-Identifier: GPL-3.0-or-later
// One run of an operation on a host's layer, chosen by the settings' method.
#pragma once

#include <functional>

#include "core/color/kept_histograms.h"
#include "core/highpass/blurred_planes.h"
#include "core/operations/layer_host.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// What earlier runs' blurs left for this one, each store for its own image
// and mask (see blurred_planes.h and kept_histograms.h); none by default.
struct KeptBlurs {
  BlurredPlanes *layer_planes = nullptr;          // the high-pass's, of the layer
  KeptHistograms *layer_histograms = nullptr;     // the colour adjustment's, of the layer
  KeptHistograms *template_histograms = nullptr;  // and of its template
};

// Whether `kept` holds every blur that a run with `settings` on a layer of
// this shape (`channels` of them computed, `masked` by its mask) reads:
// the high-pass's planes, or the colour adjustment's histograms of the layer.
bool kept_blurs_cover(const KeptBlurs &kept, const OperationSettings &settings, int width, int height, int channels,
                      bool masked);

// Runs `work` with the host's thread count, and its still_wanted() as the
// core's check between row blocks and fit iterations, for the length of
// the call: every piece of core work a host starts runs so.
CoreStatus run_in_host_scope(LayerHost &host, const std::function<CoreStatus()> &work);

// The operation the settings' method names, in the host's scope. The
// settings must have passed validate_settings (checked_run does).
CoreStatus run_operation(LayerHost &host, const OperationSettings &settings, const KeptBlurs &kept = KeptBlurs());

