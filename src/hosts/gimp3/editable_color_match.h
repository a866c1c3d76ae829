// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment kept editable: instead of writing pixels, the
// plug-in measures the template's histograms (its mask and blur included)
// and appends the GEGL operation pellisand:color-match with them, where
// GIMP 3 keeps it as a non-destructive filter. Later edits of the filter
// keep the histograms as measured here.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// Appends the filter in one undo step. Fails, the layer unchanged, for a
// template the colour adjustment refuses (also one of another channel
// count than the layer) or when GIMP does not know the operation.
CoreStatus append_color_match_filter(GimpDrawable *layer, GimpDrawable *templ, const OperationSettings &settings);

// What the filter is made with: its title, naming the template, and the
// template's histograms as the operation's text property.
struct ColorMatchFilter {
  std::string title, histograms;
};

// Measures the template for the layer, with the refusals of
// append_color_match_filter.
CoreStatus measure_color_match_filter(GimpDrawable *layer, GimpDrawable *templ, const OperationSettings &settings,
                                      ColorMatchFilter *filter);

// Sets a pellisand:color-match config to the measured template and the run's settings.
void configure_color_match_filter(GObject *config, const ColorMatchFilter &filter, const OperationSettings &settings);
