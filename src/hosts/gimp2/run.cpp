// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/run.h"

#include <string>

#include "core/operations/refusals.h"
#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "hosts/common/pdb_status.h"
#include "hosts/gimp2/call_parameters.h"
#include "hosts/gimp2/dialog/display_check.h"
#include "hosts/gimp2/dialog/error_message.h"
#include "hosts/gimp2/dialog/run_dialog.h"
#include "hosts/gimp2/drawable_handle.h"
#include "hosts/gimp2/filter_settings.h"
#include "hosts/gimp2/gimp2_layer_host.h"
#include "hosts/gimp2/item_facts.h"
#include "hosts/gimp2/last_values.h"
#include "hosts/gimp2/precision_query.h"
#include "run/checked_run.h"
#include "run/run_operation.h"

namespace {

// The host reads the return values after run() has returned.
GimpParam return_values[2];
std::string return_message;

void finish(GimpPDBStatusType status, const std::string &message, gint *nreturn_vals) {
  return_values[0].data.d_status = status;
  if (message.empty()) return;
  // Errors carry their message as a second value, as the host's own plug-ins do.
  return_message = message;
  return_values[1].type = GIMP_PDB_STRING;
  return_values[1].data.d_string = const_cast<gchar *>(return_message.c_str());
  *nreturn_vals = 2;
}

// What is wrong with the call before anything else is looked at; empty when nothing.
std::string call_problem(gint nparams, const GimpParam *param) {
  if (nparams < 3) return "Pellisand: the call needs at least run_mode, image and drawable";
  const gint32 run_mode = param[0].data.d_int32;
  if (run_mode != GIMP_RUN_INTERACTIVE && run_mode != GIMP_RUN_NONINTERACTIVE && run_mode != GIMP_RUN_WITH_LAST_VALS)
    return "Pellisand: unknown run mode " + std::to_string(run_mode);
  return std::string();
}

CoreStatus process_layer(const FilterSettings &settings, const OperationSettings &operation,
                         gint32 named_template) {
  const DrawableHandle layer(gimp_drawable_get(settings.drawable));
  const DrawableHandle mask(settings.drawable_mask >= 0 ? gimp_drawable_get(settings.drawable_mask) : nullptr);
  Gimp2LayerHost host(layer.get(), mask.get(), settings, named_template);
  return run_operation(host, operation);
}

// OK after a settled preview: its result, written as process_layer writes one.
CoreStatus write_preview_result(const FilterSettings &settings, const LayerImage &result) {
  const DrawableHandle layer(gimp_drawable_get(settings.drawable));
  Gimp2LayerHost host(layer.get(), nullptr, settings, -1);
  return host.write_result(result);
}

}  // namespace

void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals, GimpParam **return_vals) {
  if (answer_precision_query(name, param, nreturn_vals, return_vals)) return;
  *nreturn_vals = 1;
  *return_vals = return_values;
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = GIMP_PDB_SUCCESS;

  const std::string problem = call_problem(nparams, param);
  if (!problem.empty()) return finish(GIMP_PDB_CALLING_ERROR, problem, nreturn_vals);
  const gint32 run_mode = param[0].data.d_int32;
  // Without a display an interactive call could show nothing and would end the
  // process; it fails like any other call instead.
  if (run_mode == GIMP_RUN_INTERACTIVE && !dialog_display_available())
    return finish(GIMP_PDB_EXECUTION_ERROR, NEEDS_DISPLAY, nreturn_vals);

  // Refused before the dialog opens: no setting could make these work.
  const gint32 drawable = param[2].data.d_drawable;
  const LayerFacts layer = item_facts(drawable);
  const std::string refusal = layer_refusal(layer);
  if (layer.kind != ItemKind::LAYER && run_mode == GIMP_RUN_INTERACTIVE) {
    // The user has seen the message; returning it too would make the host show it twice.
    show_error_message(refusal.c_str());
    return finish(GIMP_PDB_EXECUTION_ERROR, "", nreturn_vals);
  }
  if (!refusal.empty()) return finish(GIMP_PDB_EXECUTION_ERROR, refusal, nreturn_vals);

  // plug-in-pellisand's calls run with the later settings' defaults.
  const int call_count = std::string(name) == EXTENDED_PROCEDURE_NAME ? EXTENDED_PARAMETER_COUNT : PARAMETER_COUNT;
  FilterSettings settings = default_filter_settings();
  ExtendedRecord extended = default_extended_record();
  gint32 named_template = -1;
  if (run_mode == GIMP_RUN_NONINTERACTIVE) {
    if (nparams < call_count)
      return finish(GIMP_PDB_CALLING_ERROR,
                    "Pellisand: a non-interactive call needs all " + std::to_string(call_count) +
                        " parameters, got " + std::to_string(nparams),
                    nreturn_vals);
    const CallParameters call(param, call_count);
    named_template = settings_from_parameters(call, param, &settings);
    fill_extended_record(call, &extended);
  } else {  // interactive and last values both start from the stored records
    load_last_values(&settings);
    load_last_extended_values(&extended);
  }
  settings.drawable = drawable;
  settings.drawable_mask = gimp_layer_get_mask(drawable);
  DialogAnswer answer;
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    answer = run_dialog(&settings, &extended, load_preview_toggle());
    // Cancelled or closed: nothing is processed, flushed or stored.
    if (!answer.confirmed) return;
  }

  const OperationSettings operation = operation_settings_of(settings, extended);
  const RunOutcome outcome =
      checked_run(operation, item_facts(settings.template_), gimp_drawable_width(drawable),
                  gimp_drawable_height(drawable), [&] {
                    return answer.result.channels > 0 ? write_preview_result(settings, answer.result)
                                                      : process_layer(settings, operation, named_template);
                  });
  if (outcome.worked && run_mode != GIMP_RUN_NONINTERACTIVE) gimp_displays_flush();
  if (outcome.worked && run_mode == GIMP_RUN_INTERACTIVE) {
    store_last_values(settings);
    store_last_extended_values(extended);
    store_preview_toggle(answer.preview_shown);
  }
  if (outcome.verdict != RunVerdict::SUCCESS) finish(pdb_status(outcome.verdict), outcome.message, nreturn_vals);
}
