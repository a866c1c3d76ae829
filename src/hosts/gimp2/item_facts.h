// SPDX-License-Identifier: GPL-3.0-or-later
// What GIMP 2.10 says about an item id, for the run's refusals.
#pragma once

#include <libgimp/gimp.h>

#include "core/operations/layer_facts.h"

// -1 is NONE; an id that names nothing (any more) is MISSING.
LayerFacts item_facts(gint32 id);
