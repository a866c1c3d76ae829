#include "plugin/run.h"

#include <new>
#include <string>

#include "dialog/display_check.h"
#include "dialog/error_message.h"
#include "dialog/run_dialog.h"
#include "operations/run_operation.h"
#include "plugin/call_parameters.h"
#include "plugin/filter_settings.h"
#include "plugin/gimp2_layer_host.h"
#include "plugin/item_facts.h"
#include "plugin/last_values.h"
#include "plugin/precision_query.h"
#include "run/refusals.h"
#include "settings/parameter_table.h"
#include "settings/settings_validation.h"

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

CoreStatus process_layer(const FilterSettings &settings, gint32 named_template) {
  GimpDrawable *layer = gimp_drawable_get(settings.drawable);
  GimpDrawable *mask = settings.drawable_mask >= 0 ? gimp_drawable_get(settings.drawable_mask) : nullptr;
  Gimp2LayerHost host(layer, mask, settings, named_template);
  CoreStatus status;
  try {
    status = run_operation(host, operation_settings_of(settings));
  } catch (const std::bad_alloc &) {
    status = core_failure(out_of_memory_message(static_cast<int>(layer->width), static_cast<int>(layer->height)));
  }
  if (mask) gimp_drawable_detach(mask);
  gimp_drawable_detach(layer);
  return status;
}

// OK after a settled preview: its result, written as process_layer writes one.
CoreStatus write_preview_result(const FilterSettings &settings, const LayerImage &result) {
  GimpDrawable *layer = gimp_drawable_get(settings.drawable);
  Gimp2LayerHost host(layer, nullptr, settings, -1);
  const CoreStatus status = host.write_result(result);
  gimp_drawable_detach(layer);
  return status;
}

}  // namespace

void run(const gchar *name, gint nparams, const GimpParam *param, gint *nreturn_vals, GimpParam **return_vals) {
  if (answer_precision_query(name, param, nreturn_vals, return_vals)) return;
  *nreturn_vals = 1;
  *return_vals = return_values;
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = GIMP_PDB_SUCCESS;

  if (nparams < 3) {
    finish(GIMP_PDB_CALLING_ERROR, "Pellisand: the call needs at least run_mode, image and drawable",
           nreturn_vals);
    return;
  }
  const gint32 run_mode = param[0].data.d_int32;
  if (run_mode != GIMP_RUN_INTERACTIVE && run_mode != GIMP_RUN_NONINTERACTIVE &&
      run_mode != GIMP_RUN_WITH_LAST_VALS) {
    finish(GIMP_PDB_CALLING_ERROR, "Pellisand: unknown run mode " + std::to_string(run_mode),
           nreturn_vals);
    return;
  }

  // Without a display an interactive call could show nothing and would end the
  // process; it fails like any other call instead.
  if (run_mode == GIMP_RUN_INTERACTIVE && !dialog_display_available()) {
    finish(GIMP_PDB_EXECUTION_ERROR, NEEDS_DISPLAY, nreturn_vals);
    return;
  }

  FilterSettings settings = default_filter_settings();
  const gint32 drawable = param[2].data.d_drawable;
  // Refused before the dialog opens: no setting could make these work.
  const LayerFacts layer = item_facts(drawable);
  const std::string refusal = layer_refusal(layer);
  if (layer.kind != ItemKind::LAYER && run_mode == GIMP_RUN_INTERACTIVE) {
    // The user has seen the message; returning it too would make the host show it twice.
    show_error_message(refusal.c_str());
    finish(GIMP_PDB_EXECUTION_ERROR, "", nreturn_vals);
    return;
  }
  if (!refusal.empty()) {
    finish(GIMP_PDB_EXECUTION_ERROR, refusal, nreturn_vals);
    return;
  }
  const gint32 mask = gimp_layer_get_mask(drawable);
  gint32 named_template = -1;

  switch (run_mode) {
    case GIMP_RUN_NONINTERACTIVE:
      if (nparams < PARAMETER_COUNT) {
        finish(GIMP_PDB_CALLING_ERROR,
               "Pellisand: a non-interactive call needs all " + std::to_string(PARAMETER_COUNT) +
                   " parameters, got " + std::to_string(nparams),
               nreturn_vals);
        return;
      }
      named_template = settings_from_parameters(param, &settings);
      break;
    default:  // interactive and last values both start from the stored record
      load_last_values(&settings);
      break;
  }
  settings.drawable = drawable;
  settings.drawable_mask = mask;
  DialogAnswer answer;
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    answer = run_dialog(&settings, load_preview_toggle());
    // Cancelled or closed: nothing is processed, flushed or stored.
    if (!answer.confirmed) return;
  }

  const CoreStatus valid = validate_settings(operation_settings_of(settings));
  if (!valid.ok) {
    finish(GIMP_PDB_CALLING_ERROR, valid.message, nreturn_vals);
    return;
  }
  const std::string template_refused =
      settings.method == METHOD_COLOR ? template_refusal(item_facts(settings.template_)) : std::string();
  if (!template_refused.empty()) {
    finish(GIMP_PDB_EXECUTION_ERROR, template_refused, nreturn_vals);
    return;
  }
  const CoreStatus status = answer.result.channels > 0 ? write_preview_result(settings, answer.result)
                                                       : process_layer(settings, named_template);
  if (run_mode != GIMP_RUN_NONINTERACTIVE) gimp_displays_flush();
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    store_last_values(settings);
    store_preview_toggle(answer.preview_shown);
  }
  if (!status.ok) finish(GIMP_PDB_EXECUTION_ERROR, status.message, nreturn_vals);
}
