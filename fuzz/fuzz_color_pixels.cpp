// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment over a layer and a template held in memory, of
// different sizes and masks, with and without the blur, as the plug-in runs
// it once the settings check has passed. Input:
//   byte 0-3   layer width and height, template width and height, 1 + byte % 12
//   byte 4     bytes per pixel, 1 + byte % 4
//   byte 5     bits 0-1: layer mask (none, from the bytes, all 0, all 255);
//              bits 2-3: template mask alike; bit 4: blur
//   then       X sigma and Y sigma of the blur (fuzz_sigma.h)
//   rest       layer bytes, template bytes, then mask bytes (cyclically)
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/color/color_pixels.h"
#include "core/planes/core_threads.h"
#include "core/settings/operation_settings.h"
#include "core/settings/settings_validation.h"
#include "fuzz_input.h"
#include "fuzz_sigma.h"

namespace {

// A mask of `kind` over `count` pixels; empty when there is none.
std::vector<float> fuzz_mask(int kind, size_t count, const uint8_t *bytes, size_t available) {
  if (kind == 0) return {};
  std::vector<float> mask(count, kind == 2 ? 0.0f : 1.0f);
  if (kind == 1)
    for (size_t i = 0; i < count; ++i) mask[i] = available ? bytes[i % available] / 255.0f : 0.0f;
  return mask;
}

bool all_zero(const std::vector<float> &mask) {
  if (mask.empty()) return false;
  for (const float w : mask)
    if (w != 0.0f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in{data, size};
  const int width = 1 + in.byte() % 12, height = 1 + in.byte() % 12;
  const int template_width = 1 + in.byte() % 12, template_height = 1 + in.byte() % 12;
  const int bpp = 1 + in.byte() % 4;
  const uint8_t flags = in.byte();
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_COLOR;
  settings.color_blur = (flags >> 4) & 1;
  settings.color_xsigma = fuzz_sigma(in);
  settings.color_ysigma = fuzz_sigma(in);
  if (!validate_settings(settings).ok) return 0;
  set_core_thread_count(1);

  const size_t count = static_cast<size_t>(width) * height;
  const size_t template_count = static_cast<size_t>(template_width) * template_height;
  const size_t available = in.remaining();
  auto byte_at = [&](size_t i) -> uint8_t { return available ? in.rest()[i % available] : 0; };
  std::vector<uint8_t> pixels(count * bpp), template_pixels(template_count * bpp);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = byte_at(i);
  for (size_t i = 0; i < template_pixels.size(); ++i) template_pixels[i] = byte_at(pixels.size() + i);
  const size_t used = pixels.size() + template_pixels.size();
  const uint8_t *mask_bytes = available > used ? in.rest() + used : nullptr;
  const size_t mask_available = available > used ? available - used : 0;
  const std::vector<float> weights = fuzz_mask(flags & 3, count, mask_bytes, mask_available);
  const std::vector<float> template_weights =
      fuzz_mask((flags >> 2) & 3, template_count, mask_bytes, mask_available);
  const std::vector<uint8_t> before = pixels;

  const CoreStatus status = match_pixels_to_template(
      pixels.data(), width, height, weights.empty() ? nullptr : weights.data(), template_pixels.data(),
      template_width, template_height, template_weights.empty() ? nullptr : template_weights.data(), bpp,
      settings, {});
  FUZZ_CHECK(status.ok);
  // A histogram without any weight says nothing: no channel may change.
  if (all_zero(weights) || all_zero(template_weights)) FUZZ_CHECK(pixels == before);
  return 0;
}
