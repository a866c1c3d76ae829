// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operations/refusals.h"

const char *const WRONG_DRAWABLE = "Wrong or invalid drawable selected. Pellisand works only with layer images.";

const char *const NEEDS_DISPLAY =
    "Pellisand: the interactive mode needs a display; scripts can call it non-interactively";

namespace {

const char *const RGB_OR_GREY =
    "Pellisand works only with RGB and grey layers; convert the image to RGB or Grayscale first "
    "(Image > Mode)";

}  // namespace

std::string unchanged_layer(const std::string &reason) { return "Pellisand: " + reason + "; the layer is unchanged"; }

std::string layer_refusal(const LayerFacts &layer) {
  if (layer.kind != ItemKind::LAYER) return WRONG_DRAWABLE;
  // An indexed layer's bytes are palette indices: processed as levels they
  // would scramble the colours, and remapped ones can point past the palette.
  if (layer.indexed) return unchanged_layer(std::string("the layer is indexed; ") + RGB_OR_GREY);
  // A group's pixels are composed from its layers; GIMP does not let a
  // plug-in write them.
  if (layer.group)
    return unchanged_layer("the layer is a layer group, whose pixels GIMP composes from its layers; "
                           "choose one of its layers");
  // GIMP refuses to merge a shadow into locked pixels, whether the lock is
  // the layer's own or that of a group above it.
  if (layer.locked_by == layer.id)
    return unchanged_layer("the layer's pixels are locked (\"Lock pixels\" in the Layers dialog); unlock them first");
  if (layer.locked_by >= 0)
    return unchanged_layer("the layer group " + std::to_string(layer.locked_by) +
                           " that holds the layer has its pixels locked; unlock them first");
  return std::string();
}

std::string template_problem(const LayerFacts &templ) {
  const std::string name = "the template " + std::to_string(templ.id);
  switch (templ.kind) {
    case ItemKind::NONE:
      return "no template layer was chosen for the colour adjustment";
    case ItemKind::MISSING:
      return name + " does not exist (any more)";
    case ItemKind::LAYER_MASK:
      return name + " is a layer mask, not a layer";
    case ItemKind::CHANNEL:
      return name + " is a channel, not a layer";
    case ItemKind::OTHER:
      return name + " is not a layer";
    case ItemKind::LAYER:
      break;
  }
  return std::string();
}

std::string template_refusal(const LayerFacts &templ) {
  if (templ.kind == ItemKind::LAYER && templ.indexed)
    return unchanged_layer("the template " + std::to_string(templ.id) + " is indexed; " + RGB_OR_GREY);
  return std::string();
}

std::string out_of_memory_message(int width, int height) {
  return unchanged_layer("not enough memory to process a layer of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels");
}
