// SPDX-License-Identifier: GPL-3.0-or-later
// remove_low_frequencies on tiny layers, as the plug-in reaches it: the
// settings pass validate_settings first. Input:
//   byte 0, 1  width and height, 1 + byte % 12
//   byte 2     method: Gauss, Polynome, or another value (3, -1) that runs
//              the Polynome removal
//   byte 3     mask: none, sparse (most weights 0), from the bytes, all 0
//   byte 4     nsamples, byte % 48 (below and above the 15 a fit needs)
//   byte 5, 6  degree_x and degree_y: byte % 6, or near 2^32 from 250 up
//   then       X sigma and Y sigma (fuzz_sigma.h)
//   rest       level bytes, then mask bytes (taken cyclically)
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/highpass/low_frequency_removal.h"
#include "core/settings/operation_settings.h"
#include "core/settings/settings_validation.h"
#include "fuzz_input.h"
#include "fuzz_sigma.h"

namespace {

uint32_t fuzz_degree(uint8_t b) { return b < 250 ? b % 6u : UINT32_MAX - (255u - b); }

const int32_t METHODS[4] = {METHOD_GAUSS, METHOD_POLYNOME, 3, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in{data, size};
  const int width = 1 + in.byte() % 12;
  const int height = 1 + in.byte() % 12;
  OperationSettings settings = default_operation_settings();
  settings.method = METHODS[in.byte() % 4];
  const int mask_kind = in.byte() % 4;
  settings.nsamples = in.byte() % 48;
  settings.degree_x = fuzz_degree(in.byte());
  settings.degree_y = fuzz_degree(in.byte());
  settings.hp_xsigma = fuzz_sigma(in);
  settings.hp_ysigma = fuzz_sigma(in);
  if (!validate_settings(settings).ok) return 0;

  const size_t count = static_cast<size_t>(width) * height;
  const size_t level_bytes = in.remaining() / 2;
  const size_t mask_bytes = in.remaining() - level_bytes;
  std::vector<float> plane(count), mask(count, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    plane[i] = level_bytes ? in.rest()[i % level_bytes] / 255.0f : 0.5f;
    const uint8_t m = mask_bytes ? in.rest()[level_bytes + i % mask_bytes] : 0;
    if (mask_kind == 1) mask[i] = m > 230 ? m / 255.0f : 0.0f;
    if (mask_kind == 2) mask[i] = m / 255.0f;
  }
  const std::vector<float> before = plane;

  std::vector<float> work_planes[4] = {std::vector<float>(count), std::vector<float>(count),
                                       std::vector<float>(count), std::vector<float>(count)};
  float *const work[4] = {work_planes[0].data(), work_planes[1].data(), work_planes[2].data(),
                          work_planes[3].data()};
  SamplingGenerator generator;
  double last_report = 0.25;
  const CoreStatus status = remove_low_frequencies(
      settings, plane.data(), width, height, mask_kind == 0 ? nullptr : mask.data(), work, 0.25f,
      0.75f, &generator, [&](double position) {
        FUZZ_CHECK(position >= last_report && position <= 0.75);
        last_report = position;
      });

  if (!status.ok) {
    FUZZ_CHECK(!status.message.empty());
    FUZZ_CHECK(std::memcmp(plane.data(), before.data(), count * sizeof(float)) == 0);
    return 0;
  }
  for (size_t i = 0; i < count; ++i) FUZZ_CHECK(plane[i] >= 0.0f && plane[i] <= 1.0f);
  return 0;
}
