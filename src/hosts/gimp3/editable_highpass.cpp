// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/editable_highpass.h"

#include <string>

#include "core/settings/procedure_info.h"
#include "hosts/gimp3/editable_filter.h"

// Appends the high-pass as a filter whose title names its method, any method but METHOD_GAUSS
// reading as Polynome. The canvas preview uses the same title to tell whether its filter must be
// replaced.
std::string highpass_filter_title(const OperationSettings &settings) {
  return std::string(HIGHPASS_OPERATION_TITLE) + (settings.method == METHOD_GAUSS ? " (Gauss)" : " (Polynome)");
}

CoreStatus append_highpass_filter(GimpDrawable *layer, const OperationSettings &settings) {
  const std::string title = highpass_filter_title(settings);
  return append_editable_filter(layer, HIGHPASS_OPERATION_NAME, title.c_str(),
                                [&](GObject *config) { set_filter_settings(config, settings); });
}
