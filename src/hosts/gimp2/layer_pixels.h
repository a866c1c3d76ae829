// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-layer reading and writing through pixel regions: the only place that
// touches the host's tiles, so a port to another host API stays local.
#pragma once

#include <libgimp/gimp.h>

#include <vector>

#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

// The whole drawable in one rectangle request.
LayerImage read_drawable_pixels(GimpDrawable *drawable);

// Writes the whole layer through the shadow tiles, merges them with undo and
// updates the layer. Every shadow tile is overwritten whole, so none is
// fetched from the host first. GIMP applies the merge only within the
// image's selection and keeps the alpha of a layer whose alpha is locked.
// Fails, with GIMP's reason, when GIMP refuses the merge; the layer is then
// as it was.
CoreStatus write_layer_pixels(GimpDrawable *layer, const LayerImage &pixels);

// The weights of `mask` when it covers a width x height layer pixel for pixel
// with one byte per pixel; empty when there is no mask or it does not fit
// (a stale id can name another layer's mask), so that it is never overrun.
std::vector<float> read_fitting_mask(GimpDrawable *mask, int width, int height);
