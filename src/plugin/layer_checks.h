// Layers GIMP can hand the plug-in that it must refuse before reading them:
// their bytes are not levels, or GIMP would not take the result back.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "plugin/filter_settings.h"

// Why `layer` cannot be processed (indexed, a layer group, or its pixels
// locked, by itself or by a group that holds it), as the message for the
// caller; empty when it can.
std::string layer_refusal(gint32 layer);

// Why the colour adjustment of `settings` cannot use its template (an
// indexed layer); empty when it can or when the operation takes none. Other
// problems of the template are the colour adjustment's own to report.
std::string template_refusal(const FilterSettings &settings);
