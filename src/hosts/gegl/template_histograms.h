// SPDX-License-Identifier: GPL-3.0-or-later
// The template's side of the colour adjustment on its own: what the GIMP 3
// plug-in measures when it attaches pellisand:color-match.
#pragma once

#include "core/color/level_histogram.h"
#include "core/operations/layer_host.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// The histograms of every channel of the host's template, weighted by its
// mask and blurred with settings.color_blur, exactly as adjust_color takes
// them; `channels` is the template's channel count. Fails, with the host's
// reason, without a usable template.
CoreStatus measure_template_histograms(LayerHost &host, const OperationSettings &settings,
                                       ChannelHistograms *histograms, int *channels);
