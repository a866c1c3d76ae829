// The interactive settings dialog.
#pragma once

#include <glib.h>

#include "plugin/filter_settings.h"

// Runs the modal dialog over `settings`, whose widgets write every edit into
// it at once. Returns TRUE exactly when the user pressed OK; the record holds
// the edits either way.
gboolean run_dialog(FilterSettings *settings);
