// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog's settings would run, as both previews (the pane and the
// canvas) key their results: the config decoded as OK's run will decode
// it once the dialog has set the method shown, and the template's ids.
#pragma once

#include <libgimp/gimp.h>

#include "hosts/common/preview/preview_key.h"

PreviewKey dialog_preview_key(GimpProcedureConfig *config, int method_shown);
