// SPDX-License-Identifier: GPL-3.0-or-later
// A run's verdict as the PDB status GIMP is handed back: RunVerdict is
// numbered as the statuses, which GIMP 2.10 and GIMP 3 share, so it passes
// on as it is. Include after the host's own libgimp header.
#pragma once

#include "run/checked_run.h"

inline GimpPDBStatusType pdb_status(RunVerdict verdict) { return static_cast<GimpPDBStatusType>(verdict); }
static_assert(static_cast<int>(RunVerdict::EXECUTION_ERROR) == GIMP_PDB_EXECUTION_ERROR &&
                  static_cast<int>(RunVerdict::CALLING_ERROR) == GIMP_PDB_CALLING_ERROR &&
                  static_cast<int>(RunVerdict::SUCCESS) == GIMP_PDB_SUCCESS,
              "verdicts are passed on as PDB statuses");
