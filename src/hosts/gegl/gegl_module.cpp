// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points GEGL looks up in a module it loads from its plug-in
// folders.
#include <gegl-plugin.h>

#include "hosts/gegl/color_match_operation.h"
#include "hosts/gegl/highpass_operation.h"
#include "hosts/gegl/row_properties.h"

namespace {

const GeglModuleInfo MODULE_INFO = {GEGL_MODULE_ABI_VERSION};

}  // namespace

extern "C" {

G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query(GTypeModule *) { return &MODULE_INFO; }

G_MODULE_EXPORT gboolean gegl_module_register(GTypeModule *module) {
  register_extended_enums(module);
  register_highpass_operation(module);
  register_color_match_operation(module);
  return TRUE;
}

}  // extern "C"
