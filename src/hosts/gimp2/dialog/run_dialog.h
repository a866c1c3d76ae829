// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive settings dialog.
#pragma once

#include "core/operations/layer_image.h"
#include "hosts/gimp2/filter_settings.h"

struct DialogAnswer {
  bool confirmed = false;  // exactly when the user pressed OK
  bool preview_shown = true;  // the "Preview" toggle as the user left it
  // The preview's result for the confirmed settings, when it had one; no bytes otherwise.
  LayerImage result;
};

// Runs the modal dialog over `settings` and `extended`, whose widgets write
// every edit into them at once; the record holds the edits whatever the answer. `preview_shown`
// is the toggle's state to open with.
DialogAnswer run_dialog(FilterSettings *settings, ExtendedRecord *extended, bool preview_shown);
