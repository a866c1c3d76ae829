// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operations/layer_image.h"

#include "core/planes/large_pages.h"

// Allocates layer images in either sample form and counts the channels to compute. The shape is
// set before the buffer because sample_count() is derived from it, and only the buffer that
// matches the type is allocated, leaving the other pointer null.
LayerImage make_layer_image(int width, int height, int channels) {
  LayerImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.bytes.reset(new uint8_t[image.sample_count()]);
  advise_large_pages(image.bytes.get(), image.sample_count());
  return image;
}

LayerImage make_level_image(int width, int height, int channels, bool unbounded) {
  LayerImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.type = SampleType::LEVELS;
  image.unbounded = unbounded;
  image.levels.reset(new float[image.sample_count()]);
  advise_large_pages(image.levels.get(), image.sample_count() * sizeof(float));
  return image;
}

int channels_to_process(const LayerImage &image) {
  const bool has_alpha = image.channels == 2 || image.channels == 4;
  // Alpha is the last channel, so a locked one is left out by shortening the count: 4 becomes 3.
  return has_alpha && image.alpha_locked ? image.channels - 1 : image.channels;
}
