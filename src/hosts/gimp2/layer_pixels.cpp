// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/layer_pixels.h"

#include <cstring>

#include "core/planes/channel_conversion.h"
#include "hosts/gimp2/shadow_merge.h"

// Moves whole drawables between GIMP's tiles and tightly packed byte images. Reading takes one
// rectangle; writing fills the shadow tiles one by one, flushes them and only then merges them
// into the layer. The mask reader checks the fit first, then reuses the drawable reader and turns
// its bytes into floats.
LayerImage read_drawable_pixels(GimpDrawable *drawable) {
  LayerImage pixels = make_layer_image(static_cast<int>(drawable->width), static_cast<int>(drawable->height),
                                       static_cast<int>(drawable->bpp));
  GimpPixelRgn region;
  gimp_pixel_rgn_init(&region, drawable, 0, 0, pixels.width, pixels.height, FALSE, FALSE);
  gimp_pixel_rgn_get_rect(&region, pixels.bytes.get(), 0, 0, pixels.width, pixels.height);
  return pixels;
}

CoreStatus write_layer_pixels(GimpDrawable *layer, const LayerImage &pixels) {
  const int bpp = pixels.channels;
  const size_t stride = static_cast<size_t>(pixels.width) * bpp;
  const int tile_width = static_cast<int>(gimp_tile_width());
  const int tile_height = static_cast<int>(gimp_tile_height());
  for (int row = 0; row * tile_height < pixels.height; ++row)
    for (int col = 0; col * tile_width < pixels.width; ++col) {
      GimpTile *tile = gimp_drawable_get_tile(layer, TRUE, row, col);
      gimp_tile_ref_zero(tile);
      // Tiles at the right and bottom edges are cut short. With 64-pixel tiles, a layer 100 wide
      // at 3 bytes per pixel has a second column 36 wide: 108 bytes per line, taken from byte 192
      // of each row.
      const size_t line = static_cast<size_t>(tile->ewidth) * bpp;
      const uint8_t *from = pixels.bytes.get() + static_cast<size_t>(row) * tile_height * stride +
                            static_cast<size_t>(col) * tile_width * bpp;
      for (guint y = 0; y < tile->eheight; ++y) std::memcpy(tile->data + y * line, from + y * stride, line);
      // TRUE marks the tile as changed; without it the flush would not send it.
      gimp_tile_unref(tile, TRUE);
    }
  // The merge happens in GIMP's process, so the tiles must have reached it by then.
  gimp_drawable_flush(layer);
  return merge_shadow(layer->drawable_id, pixels.width, pixels.height);
}

std::vector<float> read_fitting_mask(GimpDrawable *mask, int width, int height) {
  std::vector<float> weights;
  if (!mask || static_cast<int>(mask->width) != width || static_cast<int>(mask->height) != height ||
      mask->bpp != 1)
    return weights;
  weights.resize(static_cast<size_t>(width) * height);
  const LayerImage bytes = read_drawable_pixels(mask);
  read_channel(height, weights.data(), width, bytes.bytes.get(), static_cast<size_t>(width), 1, 0);
  return weights;
}
