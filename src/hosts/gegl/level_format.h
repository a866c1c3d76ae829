// SPDX-License-Identifier: GPL-3.0-or-later
// The float levels a GEGL operation of Pellisand computes on: the input's
// own model and transfer curve with float components, as the GIMP 3 host
// reads a layer of any precision but 8 bits.
#pragma once

#include <babl/babl.h>

// The input format's model (grey or RGB, with or without alpha, linear or
// perceptual) and space with float components; "RGBA float" for an unknown
// or missing input, or a model the core does not take (premultiplied, CMYK,
// Lab).
const Babl *level_format(const Babl *input);

// Whether levels of `input` are written back as computed: floating-point
// components may hold values outside 0..1, integer ones are clamped, as the
// plug-in does for layers of those precisions.
bool holds_unbounded_levels(const Babl *input);
