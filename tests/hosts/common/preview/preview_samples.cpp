// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_samples.h"

#include <gtest/gtest.h>

#include "core/operations/memory_layer_host.h"
#include "run/run_operation.h"

namespace preview_test {

// Makes repeatable test images and keys, and runs the operation directly on them to give the
// expected bytes. The same seed gives the same image, so operation_result can rebuild the layer,
// pattern(1), instead of being handed it.
LayerImage pattern(uint32_t seed) {
  LayerImage image = make_layer_image(WIDTH, HEIGHT, RGB);
  uint32_t state = seed;
  for (size_t i = 0; i < image.sample_count(); ++i) {
    state = state * 1664525u + 1013904223u;
    // Noise of 0 to 127 plus twice the column, at most 126, gives at most 253, so the byte never
    // wraps. Sample 195 belongs to pixel 65, column 1, and gets a ramp of 2.
    image.bytes[i] = static_cast<uint8_t>((state >> 24) / 2 + (i / RGB % WIDTH) * 2);
  }
  return image;
}

std::vector<uint8_t> bytes_of(const LayerImage &image) {
  return std::vector<uint8_t>(image.bytes.get(), image.bytes.get() + image.sample_count());
}

PreviewKey key_of(int32_t method, float sigma) {
  PreviewKey key;
  key.settings = default_operation_settings();
  key.settings.method = method;
  key.settings.hp_xsigma = key.settings.hp_ysigma = sigma;
  key.settings.color_blur = true;
  key.settings.color_xsigma = key.settings.color_ysigma = sigma;
  key.settings.degree_x = key.settings.degree_y = 2;
  key.settings.nsamples = 500;
  key.template_layer = TEMPLATE;
  key.template_mask = TEMPLATE_MASK;
  return key;
}

std::vector<uint8_t> operation_result(const PreviewKey &key, uint32_t template_seed) {
  MemoryLayerHost host;
  host.layer = pattern(1);
  host.template_image = pattern(template_seed);
  // A refused run is recorded as a failure in the calling test.
  EXPECT_TRUE(run_operation(host, key.settings).ok);
  return bytes_of(host.result);
}

}  // namespace preview_test
