// The GIMP 3 host's checks before any pixel is read, with the messages of
// the GIMP 2.10 host (src/plugin/layer_checks.h, gimp2_layer_host.cpp).
#pragma once

#include <libgimp/gimp.h>

#include <string>

// Why `drawable` cannot be processed: not a layer, indexed, a layer group,
// or its pixels locked by itself or by a group that holds it; empty when it
// can.
std::string layer_refusal(GimpDrawable *drawable);

// Why `templ` (null: none chosen) cannot serve as the colour adjustment's
// template, as the reason without the "Pellisand: " frame; empty when it
// can. An indexed template is refused with the whole message by
// template_refusal instead, before the layer is read, as in GIMP 2.10.
std::string template_problem(GimpDrawable *templ);

// The whole message for an indexed template layer; empty otherwise.
std::string template_refusal(GimpDrawable *templ);
