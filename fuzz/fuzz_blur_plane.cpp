// SPDX-License-Identifier: GPL-3.0-or-later
// blur_plane as its callers drive it: a sigma pair is checked with
// blur_sigma_is_valid and only a valid pair is blurred, by the fast path and
// by the scalar reference, which must agree bit for bit. Input:
//   byte 0, 1  width and height, 1 + byte % 64 (% 24 for radii above 48)
//   byte 2     bit 0: weigh by a mask; bit 1: ask for the blurred weights;
//              bit 2: the AVX2 loops (where the processor has them) instead
//              of the baseline ones; bit 3: three threads instead of one
//   then       X sigma and Y sigma (fuzz_sigma.h)
//   rest       source bytes, then mask bytes (levels are byte / 255, taken
//              cyclically; a mask of zeros where the input runs out)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/planes/blur_kernel.h"
#include "core/planes/blur_plane.h"
#include "core/planes/core_threads.h"
#include "core/planes/simd_path.h"
#include "fuzz_input.h"
#include "fuzz_sigma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t width_byte = in.byte(), height_byte = in.byte();
  const uint8_t flags = in.byte();
  const float xsigma = fuzz_sigma(in);
  const float ysigma = fuzz_sigma(in);
  if (!blur_sigma_is_valid(xsigma) || !blur_sigma_is_valid(ysigma)) return 0;
  // Wide kernels cost all their taps per pixel; on planes up to 24 across
  // they already reach past both borders, and the fuzzer stays fast.
  const int sides = std::max(blur_radius(xsigma), blur_radius(ysigma)) > 48 ? 24 : 64;
  const int width = 1 + width_byte % sides;
  const int height = 1 + height_byte % sides;
  // What validity promises the blur: a radius that fits its kernel buffer.
  FUZZ_CHECK(blur_radius(xsigma) >= 0 && blur_radius(xsigma) <= MAX_BLUR_RADIUS);
  FUZZ_CHECK(blur_radius(ysigma) >= 0 && blur_radius(ysigma) <= MAX_BLUR_RADIUS);

  const size_t count = static_cast<size_t>(width) * height;
  const size_t source_bytes = in.remaining() / 2;
  std::vector<float> src(count), mask(count, 0.0f);
  float lowest = 1.0f, highest = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    src[i] = source_bytes ? in.rest()[i % source_bytes] / 255.0f : 0.0f;
    lowest = std::min(lowest, src[i]);
    highest = std::max(highest, src[i]);
  }
  const size_t mask_bytes = in.remaining() - source_bytes;
  for (size_t i = 0; mask_bytes && i < count; ++i)
    mask[i] = in.rest()[source_bytes + i % mask_bytes] / 255.0f;

  const bool weighted = flags & 1;
  const bool want_weights = flags & 2;
  force_simd_path((flags & 4) && simd_path_supported(SimdPath::avx2) ? SimdPath::avx2
                                                                      : SimdPath::baseline);
  set_core_thread_count(flags & 8 ? 3 : 1);

  // Every plane its own exact-size buffer, so a stray index is an overflow.
  std::vector<float> dest(count), dest_weights(count), reference(count), reference_weights(count);
  std::vector<float> scratch_values(count), scratch_weights(count);
  int reports = 0;
  const BlurSource source(src.data(), weighted ? mask.data() : nullptr);
  const BlurScratch scratch(scratch_values.data(), scratch_weights.data());
  blur_plane({width, height, source, scratch, BlurResult(dest.data(), want_weights ? dest_weights.data() : nullptr)},
             {xsigma, ysigma}, {0.25f, 0.75f, [&](double position) {
                                  FUZZ_CHECK(position == (reports == 0 ? 0.5 : 0.75));
                                  ++reports;
                                }});
  FUZZ_CHECK(reports == 2);
  blur_plane_reference(
      {width, height, source, scratch, BlurResult(reference.data(), want_weights ? reference_weights.data() : nullptr)},
      {xsigma, ysigma}, {0.25f, 0.75f, {}});
  FUZZ_CHECK(std::memcmp(dest.data(), reference.data(), count * sizeof(float)) == 0);
  FUZZ_CHECK(std::memcmp(dest_weights.data(), reference_weights.data(), count * sizeof(float)) == 0);

  // A normalised convolution stays within the source's range; a pixel with
  // no weight in its row window gets 0.
  const float slack = 1e-5f;
  for (size_t i = 0; i < count; ++i) {
    FUZZ_CHECK(std::isfinite(dest[i]));
    FUZZ_CHECK(dest[i] == 0.0f || (dest[i] >= lowest - slack && dest[i] <= highest + slack));
    if (want_weights) FUZZ_CHECK(std::isfinite(dest_weights[i]) && dest_weights[i] >= 0.0f);
    if (!weighted) FUZZ_CHECK(dest[i] >= lowest - slack);
  }
  return 0;
}
