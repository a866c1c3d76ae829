// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 3 plug-in: registers plug-in-pellisand and runs it.
#include <libgimp/gimp.h>
#include <gtk/gtk.h>

#include <string>

#include "core/operations/refusals.h"
#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "hosts/common/help_folder.h"
#include "hosts/common/pdb_status.h"
#include "hosts/gimp3/config_settings.h"
#include "hosts/gimp3/drawable_pixels.h"
#include "hosts/gimp3/editable_color_match.h"
#include "hosts/gimp3/editable_highpass.h"
#include "hosts/gimp3/gimp3_layer_host.h"
#include "hosts/gimp3/item_facts.h"
#include "hosts/gimp3/pellisand_dialog.h"
#include "hosts/gimp3/procedure_arguments.h"
#include "hosts/gimp3/stored_template.h"
#include "run/checked_run.h"
#include "run/run_operation.h"

namespace {

struct PellisandPlugIn {
  GimpPlugIn parent_instance;
};

struct PellisandPlugInClass {
  GimpPlugInClass parent_class;
};

GType pellisand_plug_in_get_type();
G_DEFINE_TYPE(PellisandPlugIn, pellisand_plug_in, GIMP_TYPE_PLUG_IN)

GimpValueArray *fail(GimpProcedure *procedure, GimpPDBStatusType status, const std::string &message) {
  return gimp_procedure_new_return_values(procedure, status,
                                          g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, message.c_str()));
}

CoreStatus process(GimpDrawable *layer, GimpDrawable *templ, const OperationSettings &settings) {
  Gimp3LayerHost host(layer, templ);
  return run_operation(host, settings);
}

// The colour adjustment's template (a reference the caller drops), or null.
// GIMP 3 restores no drawable: a last-values run takes the stored one, and
// `refused` says why when the stored id names no layer any more.
GimpDrawable *run_template(GimpProcedureConfig *config, GimpRunMode run_mode, std::string *refused) {
  GimpDrawable *templ = nullptr;
  g_object_get(config, config_property(procedure_parameter(PARAM_TEMPLATE)), &templ, nullptr);
  if (!templ && run_mode == GIMP_RUN_WITH_LAST_VALS) {
    *refused = stored_template_refusal(config);
    templ = stored_template_layer(config);
    if (templ) g_object_ref(templ);
  }
  return templ;
}

// Every run mode takes the config's values: GIMP fills it from the call, or
// from the last values for the other modes, and the dialog from the user.
GimpValueArray *run(GimpProcedure *procedure, GimpRunMode run_mode, GimpImage *, GimpDrawable **drawables,
                    GimpProcedureConfig *config, gpointer) {
  if (!drawables || !drawables[0] || drawables[1])
    return fail(procedure, GIMP_PDB_CALLING_ERROR, "Pellisand: works on exactly one drawable");
  GimpDrawable *layer = drawables[0];
  const std::string refusal = layer_refusal(item_facts(layer));
  if (!refusal.empty()) return fail(procedure, GIMP_PDB_EXECUTION_ERROR, refusal);

  // Without a display the dialog could not open; the call fails as in GIMP 2.10.
  if (run_mode == GIMP_RUN_INTERACTIVE && !gtk_init_check(nullptr, nullptr))
    return fail(procedure, GIMP_PDB_EXECUTION_ERROR, NEEDS_DISPLAY);
  // Cancelled or closed: nothing is processed or stored.
  LayerImage previewed;
  if (run_mode == GIMP_RUN_INTERACTIVE) {
    if (!run_pellisand_dialog(procedure, config, layer, &previewed))
      return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
    store_template_id(config);
  }
  // GIMP range-checks call values, but not values restored as last values:
  // the checked run checks them all.
  const OperationSettings settings = settings_from_config(config, run_mode);
  gboolean editable = FALSE;
  g_object_get(config, config_property(gimp3_setting(GIMP3_SETTING_EDITABLE)), &editable, nullptr);
  std::string template_refused;
  GimpDrawable *templ = settings.method == METHOD_COLOR ? run_template(config, run_mode, &template_refused) : nullptr;
  const RunOutcome outcome =
      checked_run(settings, item_facts(templ), gimp_drawable_get_width(layer), gimp_drawable_get_height(layer), [&] {
        if (!template_refused.empty()) return core_failure(template_refused);
        if (editable && settings.method != METHOD_COLOR) return append_highpass_filter(layer, settings);
        if (editable) return append_color_match_filter(layer, templ, settings);
        return previewed.channels > 0 ? write_drawable_image(layer, previewed) : process(layer, templ, settings);
      });
  if (templ) g_object_unref(templ);
  if (outcome.worked && run_mode != GIMP_RUN_NONINTERACTIVE) gimp_displays_flush();
  if (outcome.verdict != RunVerdict::SUCCESS) return fail(procedure, pdb_status(outcome.verdict), outcome.message);
  return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
}

GList *query_procedures(GimpPlugIn *plug_in) {
  const std::string help = help_folder_uri(HELP_FOLDER_GIMP3);
  if (!help.empty()) {
    GFile *folder = g_file_new_for_uri(help.c_str());
    gimp_plug_in_set_help_domain(plug_in, HELP_DOMAIN, folder);
    g_object_unref(folder);
  }
  return g_list_append(nullptr, g_strdup(PROCEDURE_NAME));
}

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name) {
  if (g_strcmp0(name, PROCEDURE_NAME) != 0) return nullptr;
  GimpProcedure *procedure =
      gimp_image_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  gimp_procedure_set_image_types(procedure, PROCEDURE_IMAGE_TYPES);
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  gimp_procedure_set_menu_label(procedure, PROCEDURE_MENU_LABEL);
  gimp_procedure_add_menu_path(procedure, PROCEDURE_MENU_FOLDER);
  gimp_procedure_set_documentation(procedure, PROCEDURE_BLURB, PROCEDURE_HELP, HELP_ID);
  gimp_procedure_set_attribution(procedure, PROCEDURE_AUTHOR, PROCEDURE_AUTHOR, PROCEDURE_DATE);
  add_pellisand_arguments(procedure);
  return procedure;
}

// Messages are English only; without this GIMP warns about a missing
// translation catalogue on every run.
gboolean set_i18n(GimpPlugIn *, const gchar *, gchar **, gchar **) { return FALSE; }

void pellisand_plug_in_class_init(PellisandPlugInClass *klass) {
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS(klass);
  plug_in_class->query_procedures = query_procedures;
  plug_in_class->create_procedure = create_procedure;
  plug_in_class->set_i18n = set_i18n;
}

void pellisand_plug_in_init(PellisandPlugIn *) {}

}  // namespace

GIMP_MAIN(pellisand_plug_in_get_type())
