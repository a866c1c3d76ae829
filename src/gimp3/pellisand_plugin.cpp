// The GIMP 3 plug-in: registers plug-in-pellisand and runs it.
#include <libgimp/gimp.h>

#include "gimp3/layer_round_trip.h"
#include "gimp3/procedure_arguments.h"

namespace {

constexpr const char *PROCEDURE_NAME = "plug-in-pellisand";

struct PellisandPlugIn {
  GimpPlugIn parent_instance;
};

struct PellisandPlugInClass {
  GimpPlugInClass parent_class;
};

GType pellisand_plug_in_get_type();
G_DEFINE_TYPE(PellisandPlugIn, pellisand_plug_in, GIMP_TYPE_PLUG_IN)

GimpValueArray *run(GimpProcedure *procedure, GimpRunMode, GimpImage *, GimpDrawable **drawables,
                    GimpProcedureConfig *, gpointer) {
  if (!drawables || !drawables[0] || drawables[1])
    return gimp_procedure_new_return_values(
        procedure, GIMP_PDB_CALLING_ERROR,
        g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, "Pellisand: works on exactly one drawable"));
  if (!round_trip_layer(drawables[0]))
    return gimp_procedure_new_return_values(
        procedure, GIMP_PDB_EXECUTION_ERROR,
        g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, "Pellisand: not enough memory for the layer"));
  return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
}

GList *query_procedures(GimpPlugIn *) { return g_list_append(nullptr, g_strdup(PROCEDURE_NAME)); }

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name) {
  if (g_strcmp0(name, PROCEDURE_NAME) != 0) return nullptr;
  GimpProcedure *procedure =
      gimp_image_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  gimp_procedure_set_image_types(procedure, "RGB*, GRAY*");
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  gimp_procedure_set_menu_label(procedure, "Pellisand...");
  gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Map");
  gimp_procedure_set_documentation(procedure, "Pellisand", "Useful operations to convert photos into textures",
                                   name);
  gimp_procedure_set_attribution(procedure, "The Pellisand developers", "The Pellisand developers", "2026");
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
