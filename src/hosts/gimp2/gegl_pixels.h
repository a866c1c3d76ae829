// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-drawable reading and writing through GEGL buffers, for drawables of
// every precision but 8 bits: their levels are the buffer's float values in
// the drawable's own colour model and encoding (linear stays linear,
// perceptual stays perceptual), so nothing is quantised to bytes.
#pragma once

#include <libgimp/gimp.h>

#include <vector>

#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

// True when `drawable` is held at a precision other than 8 bits. GEGL is
// started only once such a drawable is read: it costs about half a second.
bool has_high_precision(gint32 drawable);

// Starts GEGL once per process, without its operation modules.
void start_gegl();

// The whole drawable as levels: 0..1 for integer precisions, any value
// (`unbounded`) for float ones. Channels by the drawable's type.
LayerImage read_drawable_levels(gint32 drawable);

// Writes the levels through the shadow buffer, merges it with undo and
// updates the layer, as write_layer_pixels does for bytes. GEGL's conversion
// clamps and rounds levels for integer precisions.
CoreStatus write_layer_levels(gint32 layer, const LayerImage &levels);

// The weights of a high-precision `mask`, its float values clamped to 0..1,
// when it covers a width x height layer pixel for pixel; empty otherwise.
std::vector<float> read_fitting_mask_levels(gint32 mask, int width, int height);
