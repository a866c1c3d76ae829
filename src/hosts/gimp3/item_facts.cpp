// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/item_facts.h"

// Collects what GIMP tells about a drawable, given as a pointer or as an id that may be stale; the
// id form checks the id first, then relies on the pointer form.
LayerFacts item_facts(GimpDrawable *drawable) {
  LayerFacts facts;
  if (!drawable) return facts;
  GimpItem *item = GIMP_ITEM(drawable);
  facts.id = gimp_item_get_id(item);
  // A layer mask is a channel too: asked first.
  facts.kind = gimp_item_is_layer_mask(item) ? ItemKind::LAYER_MASK
               : gimp_item_is_channel(item)  ? ItemKind::CHANNEL
               : gimp_item_is_layer(item)    ? ItemKind::LAYER
                                             : ItemKind::OTHER;
  if (facts.kind != ItemKind::LAYER) return facts;
  facts.indexed = gimp_drawable_is_indexed(drawable);
  facts.group = gimp_item_is_group(item);
  // Climbs from the layer through its groups and stops at the nearest content lock: an unlocked
  // layer in a locked group with id 7 gets `locked_by` 7.
  for (GimpItem *holder = item; holder; holder = gimp_item_get_parent(holder))
    if (gimp_item_get_lock_content(holder)) {
      facts.locked_by = gimp_item_get_id(holder);
      break;
    }
  return facts;
}

LayerFacts item_facts_of_id(gint id) {
  LayerFacts facts;
  facts.id = id;
  if (id < 0) return facts;
  if (!gimp_item_id_is_valid(id)) {
    facts.kind = ItemKind::MISSING;
  } else if (gimp_item_id_is_drawable(id)) {
    facts = item_facts(GIMP_DRAWABLE(gimp_item_get_by_id(id)));
  } else {
    facts.kind = ItemKind::OTHER;
  }
  return facts;
}
