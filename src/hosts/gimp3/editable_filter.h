// SPDX-License-Identifier: GPL-3.0-or-later
// What both editable operations share: a GEGL operation appended to the
// layer as a GIMP 3 non-destructive filter, in one undo step.
#pragma once

#include <libgimp/gimp.h>

#include <functional>

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// Makes the filter, lets `configure` set its properties on the filter's
// config, and appends it. Fails, the layer unchanged, when GIMP does not
// know the operation (the GEGL module is not installed).
CoreStatus append_editable_filter(GimpDrawable *layer, const char *operation, const char *title,
                                  const std::function<void(GObject *config)> &configure);

// Sets each property of a filter's config that carries a setting's name
// (as the procedure spells it) to the run's value; the others keep theirs.
void set_filter_settings(GObject *config, const OperationSettings &settings);
