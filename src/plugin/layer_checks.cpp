#include "plugin/layer_checks.h"

namespace {

const char *const RGB_OR_GREY =
    "Pellisand works only with RGB and grey layers; convert the image to RGB or Grayscale first "
    "(Image > Mode)";

std::string refusal(const std::string &reason) {
  return "Pellisand: " + reason + "; the layer is unchanged";
}

// GIMP refuses to merge a shadow into pixels that are locked, whether the
// lock is the layer's own or that of a group above it.
gint32 locking_item(gint32 layer) {
  for (gint32 item = layer; item > 0; item = gimp_item_get_parent(item))
    if (gimp_item_get_lock_content(item)) return item;
  return -1;
}

}  // namespace

std::string layer_refusal(gint32 layer) {
  // An indexed layer's bytes are palette indices: processed as levels they
  // would scramble the colours, and remapped ones can point past the palette.
  if (gimp_drawable_is_indexed(layer)) return refusal(std::string("the layer is indexed; ") + RGB_OR_GREY);
  // A group's pixels are composed from its layers; GIMP does not let a
  // plug-in write them.
  if (gimp_item_is_group(layer))
    return refusal("the layer is a layer group, whose pixels GIMP composes from its layers; "
                   "choose one of its layers");
  const gint32 locked = locking_item(layer);
  if (locked == layer)
    return refusal("the layer's pixels are locked (\"Lock pixels\" in the Layers dialog); unlock them first");
  if (locked > 0)
    return refusal("the layer group " + std::to_string(locked) +
                   " that holds the layer has its pixels locked; unlock them first");
  return std::string();
}

std::string template_refusal(const FilterSettings &settings) {
  const gint32 id = settings.template_;
  if (settings.method != METHOD_COLOR || id < 0 || !gimp_item_is_valid(id) || !gimp_item_is_layer(id))
    return std::string();
  if (gimp_drawable_is_indexed(id))
    return refusal("the template " + std::to_string(id) + " is indexed; " + RGB_OR_GREY);
  return std::string();
}
