// SPDX-License-Identifier: GPL-3.0-or-later
// What GIMP 3 says about a drawable or an item id, for the run's refusals.
#pragma once

#include <libgimp/gimp.h>

#include "core/operations/layer_facts.h"

// Null is NONE.
LayerFacts item_facts(GimpDrawable *drawable);

// -1 is NONE; an id that names nothing (any more) is MISSING.
LayerFacts item_facts_of_id(gint id);
