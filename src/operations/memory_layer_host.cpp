/*
 * Lets an operation run on images held by the host object: reads hand out deep copies and the
 * write keeps one, so neither side shares a pixel buffer with the other.
 */
#include "operations/memory_layer_host.h"

#include <cstring>

LayerImage copy_layer_image(const LayerImage &image) {
  LayerImage copy;
  if (image.type == SampleType::BYTES) {
    copy = make_layer_image(image.width, image.height, image.channels);
    // memcpy must not be given null pointers even for 0 bytes, so an empty image skips it.
    if (image.sample_count() > 0) std::memcpy(copy.bytes.get(), image.bytes.get(), image.sample_count());
  } else {
    copy = make_level_image(image.width, image.height, image.channels, image.unbounded);
    if (image.sample_count() > 0)
      std::memcpy(copy.levels.get(), image.levels.get(), image.sample_count() * sizeof(float));
  }
  copy.alpha_locked = image.alpha_locked;
  return copy;
}

CoreStatus MemoryLayerHost::read_layer(LayerRole role, LayerImage *image) {
  if (role == LayerRole::LAYER) {
    *image = copy_layer_image(layer);
    return CoreStatus{};
  }
  // A template of 0 channels ends here with `image` untouched.
  if (template_image.channels == 0) return core_failure("Pellisand: " + template_problem + "; the layer is unchanged");
  *image = copy_layer_image(template_image);
  return CoreStatus{};
}

std::vector<float> MemoryLayerHost::read_mask(LayerRole role, int width, int height) {
  const std::vector<float> &mask = role == LayerRole::LAYER ? layer_mask : template_mask;
  // A mask of the wrong size counts as none: a 4 x 3 request needs exactly 12 values.
  if (mask.size() != static_cast<size_t>(width) * height) return std::vector<float>();
  return mask;
}

CoreStatus MemoryLayerHost::write_result(const LayerImage &image) {
  result = copy_layer_image(image);
  written = true;
  return CoreStatus{};
}
