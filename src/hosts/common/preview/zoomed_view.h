// SPDX-License-Identifier: GPL-3.0-or-later
// What a zoomable preview shows of a whole-layer image: each preview pixel
// is the mean of the layer pixels it covers, so a view fitted to the layer
// is a faithful downscale and a view at 1:1 holds the bytes themselves.
#pragma once

#include <vector>

#include "core/operations/layer_image.h"

// Where the preview lies on the layer: its top-left corner and the layer
// pixels per preview pixel along each axis, in layer pixels.
struct ZoomedView {
  double left = 0, top = 0;
  double scale_x = 1, scale_y = 1;
  int width = 0, height = 0;  // the preview's, in its pixels
  // When given (width + 1 and height + 1 of them): the layer column or line
  // where each preview pixel starts, as the preview widget itself maps it,
  // in place of left, top and the scales, so that the view rounds as the
  // widget does.
  std::vector<int> column_edges, line_edges;
};

// An image of view.width x view.height of `image`'s type and channels. A
// preview pixel covers the layer pixels from floor(left + i * scale) up to
// floor(left + (i + 1) * scale), and at least the first of them; colours are
// averaged weighted by their alpha, so that transparent pixels lend none.
// Preview pixels beyond the layer are zero.
LayerImage zoomed_view(const LayerImage &image, const ZoomedView &view);
