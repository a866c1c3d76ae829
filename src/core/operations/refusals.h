// SPDX-License-Identifier: GPL-3.0-or-later
// Every refusal of a run, worded once for all hosts: what cannot be
// processed, and why, as the caller reads it.
#pragma once

#include <string>

#include "core/operations/layer_facts.h"

// A layer GIMP hands over that is no layer at all. GIMP 2.10 shows it in a
// message box in an interactive run.
extern const char *const WRONG_DRAWABLE;

// An interactive run without a display.
extern const char *const NEEDS_DISPLAY;

// "Pellisand: <reason>; the layer is unchanged", the frame of every refusal
// that leaves the layer as it was.
std::string unchanged_layer(const std::string &reason);

// Why the layer cannot be processed: not a layer (WRONG_DRAWABLE), indexed,
// a layer group, or its pixels locked by itself or by a group that holds
// it; empty when it can.
std::string layer_refusal(const LayerFacts &layer);

// Why `templ` cannot serve as the colour adjustment's template (none chosen,
// gone, a mask, a channel, not a layer), as the reason without the frame;
// empty when it can.
std::string template_problem(const LayerFacts &templ);

// The whole message for an indexed template layer, which is refused before
// the layer is read; empty otherwise.
std::string template_refusal(const LayerFacts &templ);

// The failure a host reports when a layer's buffers do not fit in memory.
std::string out_of_memory_message(int width, int height);
