// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operations/memory_layer_host.h"

#include <cstring>
#include <utility>

namespace {

// What a read leaves of an image it handed over: the shape, no samples.
bool handed_over(const LayerImage &image) { return !image.bytes && !image.levels; }

CoreStatus read_already(const char *what) {
  return core_failure(std::string("Pellisand: the ") + what + " was read already; a memory host hands it over once");
}

// The count must match exactly: a 3 x 2 layer takes 6 floats. Widening `width` first keeps the
// product out of int arithmetic, where a large layer could overflow.
bool fits(const std::vector<float> &mask, int width, int height) {
  return mask.size() == static_cast<size_t>(width) * height;
}

}  // namespace

LayerImage copy_layer_image(const LayerImage &image) {
  LayerImage copy;
  if (image.type == SampleType::BYTES) {
    copy = make_layer_image(image.width, image.height, image.channels);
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
  if (role == LayerRole::TEMPLATE && !layer_is_template) {
    // Tested before handed_over, since an image without samples would otherwise be reported as
    // read already. A move leaves the channel count, which tells the two cases apart.
    if (template_image.channels == 0) return core_failure(unchanged_layer(template_problem));
    if (handed_over(template_image)) return read_already("template");
    *image = std::move(template_image);
    return CoreStatus{};
  }
  // Must come before the copy, which reads through the sample pointers. With the layer as its own
  // template, the template has to be read first: once the layer is moved out, its read fails here.
  if (handed_over(layer)) return read_already("layer");
  if (role == LayerRole::TEMPLATE) *image = copy_layer_image(layer);
  else *image = std::move(layer);
  return CoreStatus{};
}

std::vector<float> MemoryLayerHost::read_mask(LayerRole role, int width, int height) {
  if (role == LayerRole::TEMPLATE && layer_is_template)
    return fits(layer_mask, width, height) ? layer_mask : std::vector<float>();
  // A reference, so that the move below empties the host's own mask. A second read then gets an
  // empty vector, meaning no mask, not a failure.
  std::vector<float> &mask = role == LayerRole::LAYER ? layer_mask : template_mask;
  if (!fits(mask, width, height)) return std::vector<float>();
  return std::move(mask);
}

CoreStatus MemoryLayerHost::write_result(const LayerImage &image) {
  // The caller keeps its samples, so they are duplicated; hand_over_result takes the buffers
  // instead.
  result = copy_layer_image(image);
  written = true;
  return CoreStatus{};
}

CoreStatus MemoryLayerHost::hand_over_result(LayerImage &&image) {
  result = std::move(image);
  written = true;
  return CoreStatus{};
}
