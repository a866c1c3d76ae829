// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-drawable reading and writing through GEGL: the only place of the
// GIMP 3 host that touches pixels.
#pragma once

#include <libgimp/gimp.h>

#include <vector>

#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

// An 8-bit drawable as the bytes of its own format (the bytes GIMP 2.10's
// pixel regions give); any other precision as float levels in its own model
// and transfer curve, unbounded for floating-point precisions.
LayerImage read_drawable_image(GimpDrawable *drawable);

// Writes the whole drawable through its shadow buffer and merges it with
// undo. GIMP applies the merge only within the selection and keeps a locked
// alpha. Fails, with GIMP's reason, when GIMP refuses the merge.
CoreStatus write_drawable_image(GimpDrawable *drawable, const LayerImage &image);

// The weights 0..1 of a one-channel drawable (a mask) that covers a
// width x height layer pixel for pixel; empty otherwise. As in GIMP 2.10,
// 8-bit masks give their perceptual bytes / 255, whatever the image's
// profile, and other precisions their stored levels.
std::vector<float> read_fitting_weights(GimpDrawable *mask, int width, int height);

// Lines y .. y + height - 1, rows x .. x + width - 1 of `image` (as read
// from `drawable` or computed for it) as the 8-bit bytes GIMP's drawable
// preview draws; empty when the rectangle is not wholly inside.
std::vector<uint8_t> preview_bytes(GimpDrawable *drawable, const LayerImage &image, int x, int y, int width,
                                   int height);
