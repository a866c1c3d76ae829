// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/precision_query.h"

#include <map>
#include <string>

namespace {

// Lets the plug-in ask itself for a precision from a second process. drawable_precision calls the
// procedure by name, GIMP starts the plug-in again, and there run() hands the call to
// answer_precision_query, whose status and number travel back as return values. Answers are kept
// per image.
const char *const QUERY_NAME = "plug-in-pellisand-precision";

// Static because the caller receives a pointer into it and reads it after the function has
// returned.
GimpParam answer[2];

}  // namespace

void install_precision_query() {
  static GimpParamDef arguments[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Drawable")},
  };
  static GimpParamDef results[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("precision"), const_cast<gchar *>("GimpPrecision of its image")},
  };
  gimp_install_procedure(QUERY_NAME, "Pellisand's own helper: the precision of a drawable's image",
                         "Used by plug-in-pellisand; not for scripts.", "Pellisand", "Pellisand", "2026", nullptr,
                         "", GIMP_PLUGIN, 2, 1, arguments, results);
}

bool answer_precision_query(const gchar *name, const GimpParam *param, gint *nreturn_vals, GimpParam **return_vals) {
  if (std::string(name) != QUERY_NAME) return false;
  // The drawable is the second argument, after the run mode, as installed above.
  const gint32 image = gimp_item_get_image(param[1].data.d_drawable);
  answer[0].type = GIMP_PDB_STATUS;
  answer[0].data.d_status = GIMP_PDB_SUCCESS;
  answer[1].type = GIMP_PDB_INT32;
  answer[1].data.d_int32 = image >= 0 ? gimp_image_get_precision(image) : GIMP_PRECISION_U8_GAMMA;
  *nreturn_vals = 2;
  *return_vals = answer;
  return true;
}

GimpPrecision drawable_precision(gint32 drawable) {
  // Each question starts a process; a layer, its mask and a template of the
  // same image share the answer, which cannot change during the call.
  static std::map<gint32, GimpPrecision> known;
  const gint32 image = gimp_item_get_image(drawable);
  // Returned without being stored, as there is no image id to file it under.
  if (image < 0) return GIMP_PRECISION_U8_GAMMA;
  const auto found = known.find(image);
  if (found != known.end()) return found->second;
  gint count = 0;
  GimpParam *out = gimp_run_procedure(QUERY_NAME, &count, GIMP_PDB_INT32, GIMP_RUN_NONINTERACTIVE,
                                      GIMP_PDB_DRAWABLE, drawable, GIMP_PDB_END);
  // The count is tested first, so out is not touched when the call brought nothing back; the value
  // sits behind the status, at index 1.
  const bool answered = count > 1 && out[0].data.d_status == GIMP_PDB_SUCCESS;
  const GimpPrecision precision = answered ? static_cast<GimpPrecision>(out[1].data.d_int32) : GIMP_PRECISION_U8_GAMMA;
  gimp_destroy_params(out, count);
  // The 8-bit fallback of a failed question is stored too, so that image is not asked about again.
  return known[image] = precision;
}
