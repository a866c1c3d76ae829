#include "gimp3/editable_highpass.h"

#include <string>

#include "settings/procedure_info.h"

CoreStatus append_highpass_filter(GimpDrawable *layer, const OperationSettings &settings) {
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(layer));
  gimp_image_undo_group_start(image);
  // Owned by libgimp, like every proxy of GIMP's objects.
  GimpDrawableFilter *filter = gimp_drawable_filter_new(layer, HIGHPASS_OPERATION_NAME, HIGHPASS_OPERATION_TITLE);
  if (!filter) {
    gimp_image_undo_group_end(image);
    return core_failure(std::string("Pellisand: GIMP cannot make the editable filter ") + HIGHPASS_OPERATION_NAME +
                        " (" + gimp_pdb_get_last_error(gimp_get_pdb()) +
                        "); install Pellisand's GEGL module (cmake --install) and restart GIMP; the layer is "
                        "unchanged");
  }
  // GIMP offers a GEGL enum property as a choice of its nicks.
  g_object_set(gimp_drawable_filter_get_config(filter), "method",
               settings.method == METHOD_GAUSS ? "gauss" : "polynome", "xsigma",
               static_cast<gdouble>(settings.hp_xsigma), "ysigma", static_cast<gdouble>(settings.hp_ysigma),
               "degree-x", static_cast<gint>(settings.degree_x), "degree-y", static_cast<gint>(settings.degree_y),
               "nsamples", static_cast<gint>(settings.nsamples), nullptr);
  gimp_drawable_filter_update(filter);
  gimp_drawable_append_filter(layer, filter);
  gimp_image_undo_group_end(image);
  return CoreStatus{};
}
