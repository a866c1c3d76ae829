// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/checked_run.h"

#include <new>

#include "core/operations/refusals.h"
#include "core/settings/settings_validation.h"

RunOutcome checked_run(const OperationSettings &settings, const LayerFacts &templ, int width, int height,
                       const std::function<CoreStatus()> &work) {
  const CoreStatus valid = validate_settings(settings);
  if (!valid.ok) return {RunVerdict::CALLING_ERROR, valid.message};
  if (settings.method == METHOD_COLOR) {
    // An empty reason lets the run go on.
    const std::string refused = template_refusal(templ);
    if (!refused.empty()) return {RunVerdict::EXECUTION_ERROR, refused, false};
  }
  CoreStatus status;
  // Only a failed allocation becomes an outcome; any other exception from the work passes through
  // to the caller.
  try {
    status = work();
  } catch (const std::bad_alloc &) {
    status = core_failure(out_of_memory_message(width, height));
  }
  // A failed work still reports `worked` as true: it was started, unlike the two refusals above.
  if (!status.ok) return {RunVerdict::EXECUTION_ERROR, status.message, true};
  return {RunVerdict::SUCCESS, std::string(), true};
}
