// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of every write, bytes or levels: the shadow taken into the
// layer with undo.
#pragma once

#include <libgimp/gimp.h>

#include "core/planes/core_status.h"

// Merges the layer's shadow and updates the layer. GIMP applies the merge
// only within the image's selection and keeps a locked alpha. Fails, with
// GIMP's reason, when GIMP refuses the merge; the layer is then as it was.
CoreStatus merge_shadow(gint32 layer, int width, int height);
