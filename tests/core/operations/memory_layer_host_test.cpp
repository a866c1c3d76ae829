// SPDX-License-Identifier: GPL-3.0-or-later
// The memory host hands its images over instead of copying them, and still
// serves a layer that is its own template.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "run/run_operation.h"

namespace {

LayerImage pattern(int width, int height, int channels, int seed) {
  LayerImage image = make_layer_image(width, height, channels);
  for (size_t i = 0; i < image.sample_count(); ++i) image.bytes[i] = static_cast<uint8_t>((i * 37 + seed * 11) % 251);
  return image;
}

std::vector<float> mask_of(int width, int height) {
  std::vector<float> mask(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(i % 5) / 4.0f;
  return mask;
}

OperationSettings settings_for(int32_t method) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.color_blur = true;
  s.hp_xsigma = s.hp_ysigma = 3.0f;
  s.color_xsigma = s.color_ysigma = 2.0f;
  s.nsamples = 300;
  return s;
}

}  // namespace

// The layer's samples are read, processed and written in place: the result
// is the very buffer the host was given.
TEST(MemoryLayerHost, TheLayersSamplesGoThroughWithoutACopy) {
  for (const int32_t method : {METHOD_GAUSS, METHOD_POLYNOME, METHOD_COLOR}) {
    MemoryLayerHost host;
    host.layer = pattern(40, 30, 3, 1);
    host.layer_mask = mask_of(40, 30);
    host.template_image = pattern(40, 30, 3, 2);
    const uint8_t *given = host.layer.bytes.get();
    ASSERT_TRUE(run_operation(host, settings_for(method)).ok) << method;
    EXPECT_TRUE(host.written) << method;
    EXPECT_EQ(host.result.bytes.get(), given) << method;
  }
}

// A layer that is its own template gives what a separate copy of it, with
// a copy of its mask, gives; its template read must leave it for the layer's.
TEST(MemoryLayerHost, ALayerIsItsOwnTemplateWithItsMask) {
  MemoryLayerHost copied;
  copied.layer = pattern(40, 30, 4, 3);
  copied.layer_mask = mask_of(40, 30);
  copied.template_image = pattern(40, 30, 4, 3);
  copied.template_mask = mask_of(40, 30);
  ASSERT_TRUE(run_operation(copied, settings_for(METHOD_COLOR)).ok);

  MemoryLayerHost own;
  own.layer = pattern(40, 30, 4, 3);
  own.layer_mask = mask_of(40, 30);
  own.layer_is_template = true;
  const CoreStatus status = run_operation(own, settings_for(METHOD_COLOR));
  ASSERT_TRUE(status.ok) << status.message;
  ASSERT_EQ(own.result.sample_count(), copied.result.sample_count());
  EXPECT_EQ(0, std::memcmp(own.result.bytes.get(), copied.result.bytes.get(), own.result.sample_count()));
}

// What was handed over is gone: a second operation on the same host is
// refused rather than run on an image without samples.
TEST(MemoryLayerHost, AnImageIsHandedOverOnce) {
  struct Case {
    int32_t method;
    const char *message;
  };
  const Case cases[] = {
      {METHOD_GAUSS, "Pellisand: the layer was read already; a memory host hands it over once"},
      {METHOD_COLOR, "Pellisand: the template was read already; a memory host hands it over once"},
  };
  for (const Case &c : cases) {
    MemoryLayerHost host;
    host.layer = pattern(20, 10, 3, 4);
    host.template_image = pattern(20, 10, 3, 5);
    ASSERT_TRUE(run_operation(host, settings_for(c.method)).ok) << c.method;
    host.written = false;
    const CoreStatus again = run_operation(host, settings_for(c.method));
    EXPECT_FALSE(again.ok) << c.method;
    EXPECT_EQ(again.message, c.message);
    EXPECT_FALSE(host.written) << c.method;
  }
}
