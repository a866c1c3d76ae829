/*
 * Turns the state of a drawable into a message, with an empty string when nothing stands in the
 * way. The layer and indexed-template checks return whole messages, while template_problem returns
 * a bare reason for its caller to frame. Each check settles the item's kind first, because the
 * questions about indexed colour and groups suit only some kinds.
 */
#include "gimp3/gimp3_layer_checks.h"

namespace {

const char *const RGB_OR_GREY =
    "Pellisand works only with RGB and grey layers; convert the image to RGB or Grayscale first "
    "(Image > Mode)";

std::string refusal(const std::string &reason) { return "Pellisand: " + reason + "; the layer is unchanged"; }

std::string id_of(GimpDrawable *drawable) { return std::to_string(gimp_item_get_id(GIMP_ITEM(drawable))); }

// GIMP refuses to merge a shadow into pixels that are locked, whether the
// lock is the layer's own or that of a group above it.
GimpItem *locking_item(GimpItem *layer) {
  // Starts at the layer itself and moves outward, so the layer's own lock is found before a
  // group's, and an inner group's before an outer one's.
  for (GimpItem *item = layer; item; item = gimp_item_get_parent(item))
    if (gimp_item_get_lock_content(item)) return item;
  return nullptr;
}

}  // namespace

std::string layer_refusal(GimpDrawable *drawable) {
  GimpItem *item = GIMP_ITEM(drawable);
  // This must come first, as the checks below take the item to be a layer.
  if (!gimp_item_is_layer(item)) return "Wrong or invalid drawable selected. Pellisand works only with layer images.";
  // An indexed layer's bytes are palette indices, not levels.
  if (gimp_drawable_is_indexed(drawable)) return refusal(std::string("the layer is indexed; ") + RGB_OR_GREY);
  if (gimp_item_is_group(item))
    return refusal("the layer is a layer group, whose pixels GIMP composes from its layers; "
                   "choose one of its layers");
  GimpItem *locked = locking_item(item);
  // The returned item tells the cases apart. If layer 7 is unlocked inside locked group 5,
  // `locked` is group 5 and the message names 5, the item the user has to unlock.
  if (locked == item)
    return refusal("the layer's pixels are locked (\"Lock pixels\" in the Layers dialog); unlock them first");
  if (locked)
    return refusal("the layer group " + std::to_string(gimp_item_get_id(locked)) +
                   " that holds the layer has its pixels locked; unlock them first");
  return std::string();
}

std::string template_problem(GimpDrawable *templ) {
  if (!templ) return "no template layer was chosen for the colour adjustment";
  GimpItem *item = GIMP_ITEM(templ);
  const std::string name = "the template " + id_of(templ);
  // In GIMP a layer mask is also a channel, so asking about channels first would give masks the
  // wrong reason.
  if (gimp_item_is_layer_mask(item)) return name + " is a layer mask, not a layer";
  if (gimp_item_is_channel(item)) return name + " is a channel, not a layer";
  if (!gimp_item_is_layer(item)) return name + " is not a layer";
  return std::string();
}

std::string template_refusal(GimpDrawable *templ) {
  // A null template or one that is not a layer gives an empty string here; template_problem has
  // the reasons for those.
  if (templ && gimp_item_is_layer(GIMP_ITEM(templ)) && gimp_drawable_is_indexed(templ))
    return refusal("the template " + id_of(templ) + " is indexed; " + RGB_OR_GREY);
  return std::string();
}
