/*
 * Copies whole drawables between GIMP and tightly packed byte buffers, and turns masks into float
 * weights. Results go to the shadow tiles first and are then merged into the layer.
 */
#include "plugin/layer_pixels.h"

#include "planes/channel_conversion.h"

LayerPixels read_drawable_pixels(GimpDrawable *drawable) {
  LayerPixels pixels;
  pixels.width = static_cast<int>(drawable->width);
  pixels.height = static_cast<int>(drawable->height);
  pixels.bpp = static_cast<int>(drawable->bpp);
  // Rows have no padding: 100 x 50 pixels of 4 bytes take 20000 bytes.
  pixels.bytes.resize(static_cast<size_t>(pixels.width) * pixels.height * pixels.bpp);
  GimpPixelRgn region;
  gimp_pixel_rgn_init(&region, drawable, 0, 0, pixels.width, pixels.height, FALSE, FALSE);
  gimp_pixel_rgn_get_rect(&region, pixels.bytes.data(), 0, 0, pixels.width, pixels.height);
  return pixels;
}

void write_layer_pixels(GimpDrawable *layer, const LayerPixels &pixels) {
  GimpPixelRgn region;
  // The two TRUE flags mark the region as dirty and direct it to the shadow tiles.
  gimp_pixel_rgn_init(&region, layer, 0, 0, pixels.width, pixels.height, TRUE, TRUE);
  gimp_pixel_rgn_set_rect(&region, pixels.bytes.data(), 0, 0, pixels.width, pixels.height);
  // The order matters: flush sends the tiles to GIMP, the merge applies them with an undo step,
  // and the update repaints the area.
  gimp_drawable_flush(layer);
  gimp_drawable_merge_shadow(layer->drawable_id, TRUE);
  gimp_drawable_update(layer->drawable_id, 0, 0, pixels.width, pixels.height);
}

void read_mask_plane(float *dest, GimpDrawable *mask) {
  const LayerPixels bytes = read_drawable_pixels(mask);
  read_channel(bytes.height, dest, bytes.width, bytes.bytes.data(),
               static_cast<size_t>(bytes.width) * bytes.bpp, bytes.bpp, 0);
}

std::vector<float> read_fitting_mask(GimpDrawable *mask, int width, int height) {
  std::vector<float> weights;
  // A missing mask, another size or more than one byte per pixel gives an empty vector, not an
  // error.
  if (!mask || static_cast<int>(mask->width) != width || static_cast<int>(mask->height) != height ||
      mask->bpp != 1)
    return weights;
  weights.resize(static_cast<size_t>(width) * height);
  read_mask_plane(weights.data(), mask);
  return weights;
}
