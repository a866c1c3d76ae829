// SPDX-License-Identifier: GPL-3.0-or-later
// The one way into a run for every caller (both GIMPs, the GEGL
// operations, the preview, the batch tool), written once: the settings are checked (a
// calling error), then whether the template can be read as levels (an
// execution error), then the work runs; a layer whose buffers do not fit
// in memory ends as an execution error with the layer unchanged, never as a
// dead process. The template's other problems are the colour adjustment's
// to report when it reads the template.
#pragma once

#include <functional>
#include <string>

#include "core/operations/layer_facts.h"
#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

// Numbered as GIMP's PDB statuses, which 2.10 and 3 share, so that a GIMP
// host passes a verdict on as it is.
enum class RunVerdict { EXECUTION_ERROR = 0, CALLING_ERROR = 1, SUCCESS = 3 };

struct RunOutcome {
  RunVerdict verdict = RunVerdict::SUCCESS;
  std::string message;  // empty on success
  bool worked = false;  // whether the work ran (and may have changed the image)
};

// `templ` is what the host found of the colour adjustment's template (any
// facts for the high-pass, which takes none; none for a template that is no
// GIMP item, such as a file or histograms); `work` writes the result and
// says whether it could. `width` and `height` name the layer in the memory
// message.
RunOutcome checked_run(const OperationSettings &settings, const LayerFacts &templ, int width, int height,
                       const std::function<CoreStatus()> &work);

// The outcome as a status, for a caller that reports no verdict.
inline CoreStatus outcome_status(const RunOutcome &outcome) {
  return outcome.verdict == RunVerdict::SUCCESS ? CoreStatus{} : core_failure(outcome.message);
}
