// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/item_facts.h"

// Sorts an id by asking GIMP one question at a time and returning at the first that settles it, so
// the drawable and lock questions reach only valid layers.
LayerFacts item_facts(gint32 id) {
  LayerFacts facts;
  facts.id = id;
  if (id < 0) return facts;
  if (!gimp_item_is_valid(id)) {
    facts.kind = ItemKind::MISSING;
    return facts;
  }
  // A layer mask is a channel too: asked first.
  facts.kind = gimp_item_is_layer_mask(id) ? ItemKind::LAYER_MASK
               : gimp_item_is_channel(id)  ? ItemKind::CHANNEL
               : gimp_item_is_layer(id)    ? ItemKind::LAYER
                                           : ItemKind::OTHER;
  if (facts.kind != ItemKind::LAYER) return facts;
  facts.indexed = gimp_drawable_is_indexed(id);
  facts.group = gimp_item_is_group(id);
  // Climbs from the layer through its parent groups; a top-level item's parent is -1, which ends
  // the walk.
  for (gint32 item = id; item > 0; item = gimp_item_get_parent(item))
    if (gimp_item_get_lock_content(item)) {
      facts.locked_by = item;
      break;
    }
  return facts;
}
