// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 dialog: the "Adjust color" and "Highpass" pages, bound to the
// procedure config, so that GIMP keeps what the user chose as last values.
#pragma once

#include <libgimp/gimp.h>

#include "core/operations/layer_image.h"

// Shows the dialog for `layer`, with the live preview beside the pages;
// true on OK, with the config holding the chosen values and the method of
// the page in front. `result` then holds the preview's result when it is
// the one for those values (no channels otherwise).
bool run_pellisand_dialog(GimpProcedure *procedure, GimpProcedureConfig *config, GimpDrawable *layer,
                          LayerImage *result);
