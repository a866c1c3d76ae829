// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/canvas_filter.h"

#include "core/settings/procedure_info.h"
#include "hosts/gimp3/editable_color_match.h"
#include "hosts/gimp3/editable_filter.h"
#include "hosts/gimp3/editable_highpass.h"

// Keeps at most one live filter on a layer and reuses it while its operation and title stay the
// same. show() measures the template for the colour method, has make() replace the filter where
// needed, then configures, updates and, if new, appends it. make() freezes the image's undo and
// remove() thaws it, so failures that leave no filter end in remove(), as the destructor does.
CanvasFilter::CanvasFilter(GimpDrawable *layer) : layer_(layer), image_(gimp_item_get_image(GIMP_ITEM(layer))) {}

CanvasFilter::~CanvasFilter() { remove(); }

CoreStatus CanvasFilter::show(const OperationSettings &settings, GimpDrawable *templ) {
  const bool color = settings.method == METHOD_COLOR;
  ColorMatchFilter measured;
  if (color) {
    const CoreStatus status =
        templ ? measure_color_match_filter(layer_, templ, settings, &measured) : core_failure("no template");
    if (!status.ok) {
      remove();
      return status;
    }
  }
  const std::string title = color ? measured.title : highpass_filter_title(settings);
  const char *operation = color ? COLOR_MATCH_OPERATION_NAME : HIGHPASS_OPERATION_NAME;
  // The high-pass title names the method, so going from Gauss to Polynome makes a new filter
  // although the operation is the same; a changed setting that leaves the title alone only updates
  // the shown one.
  const bool fresh = !filter_ || operation_ != operation || title_ != title;
  if (fresh) {
    const CoreStatus made = make(operation, title);
    if (!made.ok) return made;
  }
  GObject *config = G_OBJECT(gimp_drawable_filter_get_config(filter_));
  if (color)
    configure_color_match_filter(config, measured, settings);
  else
    set_filter_settings(config, settings);
  gimp_drawable_filter_update(filter_);
  // Appended once configured, so that GIMP never renders the defaults.
  if (fresh) gimp_drawable_append_filter(layer_, filter_);
  gimp_displays_flush();
  return CoreStatus{};
}

CoreStatus CanvasFilter::make(const char *operation, const std::string &title) {
  // Gives back a freeze still held before the next one is taken, so that freezes and thaws stay
  // paired.
  remove();
  gimp_image_undo_freeze(image_);
  frozen_ = true;
  // A missing module is the dialog's to tell (its check button), not a GIMP error message.
  GimpPlugIn *plug_in = gimp_get_plug_in();
  const GimpPDBErrorHandler handler = gimp_plug_in_get_pdb_error_handler(plug_in);
  gimp_plug_in_set_pdb_error_handler(plug_in, GIMP_PDB_ERROR_HANDLER_PLUGIN);
  filter_ = gimp_drawable_filter_new(layer_, operation, title.c_str());
  gimp_plug_in_set_pdb_error_handler(plug_in, handler);
  if (!filter_) {
    operation_missing_ = true;
    // With filter_ null this only thaws the undo frozen above.
    remove();
    return core_failure(std::string("GIMP cannot make the filter ") + operation);
  }
  operation_ = operation;
  title_ = title;
  return CoreStatus{};
}

void CanvasFilter::remove() {
  if (filter_) {
    gimp_drawable_filter_delete(filter_);
    filter_ = nullptr;
    gimp_displays_flush();
  }
  // After the deletion, so that it happens while undo is still frozen; frozen_ keeps a second call
  // from thawing twice.
  if (frozen_) gimp_image_undo_thaw(image_);
  frozen_ = false;
}
