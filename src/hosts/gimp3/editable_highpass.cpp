// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/editable_highpass.h"

#include "core/settings/procedure_info.h"
#include "hosts/gimp3/editable_filter.h"

CoreStatus append_highpass_filter(GimpDrawable *layer, const OperationSettings &settings) {
  return append_editable_filter(layer, HIGHPASS_OPERATION_NAME, HIGHPASS_OPERATION_TITLE,
                                [&](GObject *config) { set_filter_settings(config, settings); });
}
