// What both editable operations share: a GEGL operation appended to the
// layer as a GIMP 3 non-destructive filter, in one undo step.
#pragma once

#include <libgimp/gimp.h>

#include <functional>

#include "planes/core_status.h"

// Makes the filter, lets `configure` set its properties on the filter's
// config, and appends it. Fails, the layer unchanged, when GIMP does not
// know the operation (the GEGL module is not installed).
CoreStatus append_editable_filter(GimpDrawable *layer, const char *operation, const char *title,
                                  const std::function<void(GObject *config)> &configure);
