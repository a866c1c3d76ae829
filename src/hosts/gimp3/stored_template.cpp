// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/stored_template.h"

#include "core/operations/refusals.h"
#include "hosts/gimp3/config_settings.h"
#include "hosts/gimp3/item_facts.h"

namespace {

const char *const LAST_TEMPLATE = "last-template";

// The id stays -1 if the property cannot be read, the same value store_template_id writes for no
// template.
gint stored_id(GimpProcedureConfig *config) {
  gint id = -1;
  g_object_get(config, LAST_TEMPLATE, &id, nullptr);
  return id;
}

}  // namespace

void store_template_id(GimpProcedureConfig *config) {
  GimpDrawable *templ = nullptr;
  // g_object_get returns a new reference to an object, so it is dropped below once the id has been
  // read.
  g_object_get(config, config_property(procedure_parameter(PARAM_TEMPLATE)), &templ, nullptr);
  g_object_set(config, LAST_TEMPLATE, templ ? gimp_item_get_id(GIMP_ITEM(templ)) : -1, nullptr);
  if (templ) g_object_unref(templ);
}

GimpDrawable *stored_template_layer(GimpProcedureConfig *config) {
  const gint id = stored_id(config);
  return id >= 0 && gimp_item_id_is_layer(id) ? GIMP_DRAWABLE(gimp_item_get_by_id(id)) : nullptr;
}

// An empty string covers both a usable layer and no stored template; stored_template_layer tells
// the two apart, returning null for the second.
std::string stored_template_refusal(GimpProcedureConfig *config) {
  const LayerFacts facts = item_facts_of_id(stored_id(config));
  if (facts.kind == ItemKind::NONE || facts.kind == ItemKind::LAYER) return std::string();
  return unchanged_layer(template_problem(facts));
}
