// SPDX-License-Identifier: GPL-3.0-or-later
// What a host finds out about a drawable before reading any pixel, in the
// terms the refusals need: GIMP 2.10 and GIMP 3 each ask their own API and
// hand the answers to the same checks.
#pragma once

#include <cstdint>

enum class ItemKind {
  NONE,        // none was named (no template chosen)
  MISSING,     // an id that names nothing (any more)
  LAYER,
  LAYER_MASK,
  CHANNEL,
  OTHER,       // a drawable of another kind (a selection, a path...)
};

struct LayerFacts {
  ItemKind kind = ItemKind::NONE;
  int32_t id = -1;
  bool indexed = false;
  bool group = false;
  // The item whose "Lock pixels" holds the layer: itself, a group above it,
  // or -1 for none.
  int32_t locked_by = -1;
};
