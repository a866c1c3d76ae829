// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/cli/batch_version.h"

// Keeps PELLISAND_VERSION behind a function, so that callers need only the header.
const char *batch_version() { return PELLISAND_VERSION; }
