// SPDX-License-Identifier: GPL-3.0-or-later
// --gimp: every file through the plug-in in one GIMP session, GIMP 3 when
// its console and the plug-in are installed, else GIMP 2.10.
#pragma once

#include "batch/plan/batch_options.h"
#include "batch/plan/file_plan.h"
#include "batch/report/run_report.h"

// Returns the exit status: as RunReport::summary, or 2 when no GIMP with
// the plug-in can be found.
int run_gimp_route(const BatchOptions &options, const FilePlan &plan, RunReport &report);
