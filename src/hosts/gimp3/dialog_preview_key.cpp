// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/dialog_preview_key.h"

#include "core/settings/parameter_table.h"
#include "hosts/gimp3/config_settings.h"

namespace {

// Builds the key by which the previews recognise an unchanged result. The config is read as in an
// interactive run, the method shown replaces the stored one, and the ids of the template and its
// layer mask are added, -1 standing for none, so giving the template a mask changes the key.
int32_t id_of(GimpDrawable *drawable) { return drawable ? gimp_item_get_id(GIMP_ITEM(drawable)) : -1; }

int32_t mask_id_of(GimpDrawable *drawable) {
  if (!drawable || !gimp_item_is_layer(GIMP_ITEM(drawable))) return -1;
  GimpLayerMask *mask = gimp_layer_get_mask(GIMP_LAYER(drawable));
  return mask ? gimp_item_get_id(GIMP_ITEM(mask)) : -1;
}

}  // namespace

PreviewKey dialog_preview_key(GimpProcedureConfig *config, int method_shown) {
  PreviewKey key;
  key.settings = settings_from_config(config, GIMP_RUN_INTERACTIVE);
  key.settings.method = method_shown;
  GimpDrawable *templ = nullptr;
  g_object_get(config, config_property(procedure_parameter(PARAM_TEMPLATE)), &templ, nullptr);
  key.template_layer = id_of(templ);
  key.template_mask = mask_id_of(templ);
  // g_object_get handed over a reference of its own; only the ids are kept.
  if (templ) g_object_unref(templ);
  return key;
}
