#include "gimp3/editable_filter.h"

#include <string>

CoreStatus append_editable_filter(GimpDrawable *layer, const char *operation, const char *title,
                                  const std::function<void(GObject *config)> &configure) {
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(layer));
  gimp_image_undo_group_start(image);
  // Owned by libgimp, like every proxy of GIMP's objects.
  GimpDrawableFilter *filter = gimp_drawable_filter_new(layer, operation, title);
  if (!filter) {
    // An undo group left open would swallow the user's later edits into the same step.
    gimp_image_undo_group_end(image);
    return core_failure(std::string("Pellisand: GIMP cannot make the editable filter ") + operation + " (" +
                        gimp_pdb_get_last_error(gimp_get_pdb()) +
                        "); install Pellisand's GEGL module (cmake --install) and restart GIMP; the layer is "
                        "unchanged");
  }
  configure(G_OBJECT(gimp_drawable_filter_get_config(filter)));
  // Properties set on the config stay in the plug-in until this update sends them to GIMP, so it
  // has to follow `configure`. Appending comes last, so that the filter joins the layer with its
  // values in place.
  gimp_drawable_filter_update(filter);
  gimp_drawable_append_filter(layer, filter);
  gimp_image_undo_group_end(image);
  return CoreStatus{};
}
