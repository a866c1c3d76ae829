// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass kept editable: instead of writing pixels, the plug-in
// appends the GEGL operation pellisand:highpass with the call's settings to
// the layer, where GIMP 3 keeps it as a non-destructive filter.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// Appends the filter in one undo step. Fails, the layer unchanged, when
// GIMP does not know the operation (the GEGL module is not installed).
CoreStatus append_highpass_filter(GimpDrawable *layer, const OperationSettings &settings);

// The filter's name for the method, as the layer's list of filters shows it.
std::string highpass_filter_title(const OperationSettings &settings);
