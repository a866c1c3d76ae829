// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand:color-match, the colour adjustment as a GEGL operation, so that
// GIMP 3 can keep it as an editable (non-destructive) filter. An editable
// filter takes no second image, so the template comes as its level
// histograms in a text property, measured by the plug-in when it attaches
// the filter; the layer's own histograms come from the input.
#pragma once

#include <gegl-plugin.h>

// The property with the template's histograms (histogram_text's text).
constexpr const char *TEMPLATE_HISTOGRAMS_PROPERTY = "template-histograms";

// What GIMP's filter dialog shows while the filter has no template's
// histograms (a Reset, the GEGL Operation tool): what is missing and how to
// get it. The plug-in empties it when it measures a template.
constexpr const char *TEMPLATE_WARNING_PROPERTY = "template-warning";

// Registers the operation's type with GEGL's module.
void register_color_match_operation(GTypeModule *module);
