// SPDX-License-Identifier: GPL-3.0-or-later
// NaN and infinite levels of float layers carry no weight: they count in no
// blur, histogram, mean or sample, and come back as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/highpass/low_frequency_removal.h"
#include "core/operations/memory_layer_host.h"
#include "core/planes/blur_plane.h"
#include "run/run_operation.h"

namespace {

constexpr int W = 24, H = 18;
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const size_t AT[2] = {7 * W + 5, 3 * W + 17};

float level_at(size_t i, int channel) {
  const double x = static_cast<double>(i % W), y = static_cast<double>(i / W);
  return static_cast<float>(0.2 + 0.02 * x + 0.01 * y * (channel + 1) + 0.1 * std::sin(x * y + channel));
}

// A float layer with `odd` at the two pixels of AT in channel `channel`.
LayerImage layer_with(int channels, int channel, float first, float second) {
  LayerImage image = make_level_image(W, H, channels, true);
  for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i)
    for (int c = 0; c < channels; ++c) image.levels[i * channels + c] = level_at(i, c);
  image.levels[AT[0] * channels + channel] = first;
  image.levels[AT[1] * channels + channel] = second;
  return image;
}

OperationSettings settings_for(int32_t method) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.hp_xsigma = s.hp_ysigma = 3.0f;
  s.color_xsigma = s.color_ysigma = 1.5f;
  s.nsamples = 300;
  return s;
}

LayerImage run(const OperationSettings &settings, const LayerImage &layer, const LayerImage &templ,
               const std::vector<float> &layer_mask = {}, const std::vector<float> &template_mask = {}) {
  MemoryLayerHost host;
  host.layer = copy_layer_image(layer);
  host.template_image = copy_layer_image(templ);
  host.layer_mask = layer_mask;
  host.template_mask = template_mask;
  const CoreStatus status = run_operation(host, settings);
  EXPECT_TRUE(status.ok) << status.message;
  return std::move(host.result);
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<float> mask_without_odd_pixels() {
  std::vector<float> mask(static_cast<size_t>(W) * H, 1.0f);
  for (size_t i : AT) mask[i] = 0.0f;
  return mask;
}

}  // namespace

// The Gauss high-pass as its definition reads, with the two pixels given no
// weight in the blur and left out of the mean.
TEST(NonFiniteLevels, GaussHighpassGivesThemNoWeightInTheBlurOrTheMean) {
  const LayerImage layer = layer_with(1, 0, NOT_A_NUMBER, INF);
  const OperationSettings settings = settings_for(METHOD_GAUSS);
  const LayerImage result = run(settings, layer, layer);

  const size_t count = static_cast<size_t>(W) * H;
  std::vector<float> values(layer.levels.get(), layer.levels.get() + count), weights = mask_without_odd_pixels();
  for (size_t i : AT) values[i] = 0.0f;
  std::vector<float> blurred(count), blurred_weights(count), scratch_a(count), scratch_b(count);
  blur_plane_reference({W, H, BlurSource(values.data(), weights.data()),
                        BlurScratch(scratch_a.data(), scratch_b.data()),
                        BlurResult(blurred.data(), blurred_weights.data())},
                       {settings.hp_xsigma, settings.hp_ysigma}, {0, 1, ProgressFn()});
  double sum = 0;
  int64_t valid = 0;
  for (size_t i = 0; i < count; ++i)
    if (i != AT[0] && i != AT[1] && blurred_weights[i] >= VALID_BLUR_WEIGHT) sum += blurred[i], ++valid;
  const double mean = sum / static_cast<double>(valid);
  for (size_t i = 0; i < count; ++i) {
    if (i == AT[0] || i == AT[1]) continue;
    const float expected = static_cast<float>((static_cast<double>(layer.levels[i]) - blurred[i]) + mean);
    ASSERT_TRUE(same_bits(result.levels[i], expected)) << i << ": " << result.levels[i] << " vs " << expected;
  }
  EXPECT_TRUE(std::isnan(result.levels[AT[0]]));
  EXPECT_EQ(result.levels[AT[1]], INF);
}

// Whatever the two samples hold, every other level comes out the same and
// finite, they come back as they were, and the channels without any are
// exactly what they are without them, for every operation (for the
// Polynome those before them: later channels draw on from wherever the
// shared sampling sequence was left).
TEST(NonFiniteLevels, TheirValuesReachNoOtherLevelInAnyOperation) {
  OperationSettings color_blur = settings_for(METHOD_COLOR);
  color_blur.color_blur = true;
  const OperationSettings cases[] = {settings_for(METHOD_GAUSS), settings_for(METHOD_POLYNOME),
                                     settings_for(METHOD_COLOR), color_blur};
  const float odd[][2] = {{NOT_A_NUMBER, INF}, {-INF, NOT_A_NUMBER}, {INF, -INF}};
  const LayerImage finite = layer_with(3, 1, level_at(AT[0], 1), level_at(AT[1], 1));
  for (const OperationSettings &settings : cases) {
    SCOPED_TRACE(testing::Message() << "method " << settings.method << (settings.color_blur ? " with blur" : ""));
    const LayerImage plain = run(settings, finite, finite);
    const LayerImage first = run(settings, layer_with(3, 1, odd[0][0], odd[0][1]), finite);
    for (const auto &pair : odd) {
      const LayerImage layer = layer_with(3, 1, pair[0], pair[1]);
      const LayerImage result = run(settings, layer, finite);
      for (size_t i = 0; i < layer.sample_count(); ++i) {
        const size_t pixel = i / 3;
        if (i % 3 == 2 && settings.method == METHOD_POLYNOME) {
          ASSERT_TRUE(std::isfinite(result.levels[i])) << "pixel " << pixel;
        } else if (i % 3 != 1) {
          ASSERT_TRUE(same_bits(result.levels[i], plain.levels[i])) << "channel " << i % 3 << ", pixel " << pixel;
        } else if (pixel == AT[0] || pixel == AT[1]) {
          ASSERT_TRUE(same_bits(result.levels[i], layer.levels[i])) << "pixel " << pixel << " not kept";
        } else {
          ASSERT_TRUE(std::isfinite(result.levels[i])) << "pixel " << pixel;
          ASSERT_TRUE(same_bits(result.levels[i], first.levels[i])) << "pixel " << pixel;
        }
      }
    }
  }
}

// In the colour adjustment they weigh what a mask weight of 0 weighs, in
// the layer's histogram and in the template's.
TEST(NonFiniteLevels, ColourAdjustmentCountsThemInNoHistogram) {
  OperationSettings blur = settings_for(METHOD_COLOR);
  blur.color_blur = true;
  for (const OperationSettings &settings : {settings_for(METHOD_COLOR), blur}) {
    SCOPED_TRACE(settings.color_blur ? "with blur" : "without blur");
    const LayerImage odd = layer_with(1, 0, NOT_A_NUMBER, -INF);
    const LayerImage finite = layer_with(1, 0, 0.9f, 0.1f);
    const LayerImage other = layer_with(1, 0, 0.5f, 0.7f);
    for (size_t i = 0; i < other.sample_count(); ++i) other.levels[i] = other.levels[i] * 0.5f + 0.3f;
    const std::vector<float> mask = mask_without_odd_pixels();
    const LayerImage result = run(settings, odd, other);
    const LayerImage masked = run(settings, finite, other, mask);
    const LayerImage from_odd_template = run(settings, other, odd);
    const LayerImage from_masked_template = run(settings, other, finite, {}, mask);
    for (size_t i = 0; i < odd.sample_count(); ++i) {
      ASSERT_TRUE(same_bits(from_odd_template.levels[i], from_masked_template.levels[i])) << i;
      if (i == AT[0] || i == AT[1]) ASSERT_TRUE(same_bits(result.levels[i], odd.levels[i])) << i;
      else ASSERT_TRUE(same_bits(result.levels[i], masked.levels[i])) << i;
    }
  }
}
