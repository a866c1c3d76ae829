// Progress positions go straight to the host's bar; the plug-in never sets a
// progress text of its own.
#pragma once

#include "planes/progress.h"

ProgressFn host_progress();
