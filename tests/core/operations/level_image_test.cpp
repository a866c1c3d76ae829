// SPDX-License-Identifier: GPL-3.0-or-later
// The operations on float levels, the form every precision but 8 bits takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "core/color/color_image.h"
#include "core/operations/memory_layer_host.h"
#include "run/run_operation.h"

namespace {

// Builds small layers with float or byte samples, runs whole operations on them through a memory
// host and checks the levels that come back. Most tests go through processed(), which makes the
// layer its own template; the comparison of float and byte layers sets up two hosts itself,
// because it needs a separate, darker template. The unbounded flag given to levels_of decides
// whether results may leave 0..1, and several tests turn on it.
LayerImage levels_of(int width, int height, int channels, const std::vector<float> &values, bool unbounded) {
  LayerImage image = make_level_image(width, height, channels, unbounded);
  for (size_t i = 0; i < values.size(); ++i) image.levels[i] = values[i];
  return image;
}

LayerImage bytes_of(int width, int height, int channels, const std::vector<uint8_t> &values) {
  LayerImage image = make_layer_image(width, height, channels);
  for (size_t i = 0; i < values.size(); ++i) image.bytes[i] = values[i];
  return image;
}

OperationSettings settings_for(int32_t method, float sigma = 4.0f) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.hp_xsigma = s.hp_ysigma = sigma;
  s.nsamples = 500;
  return s;
}

// Runs `settings` on `layer`, the layer its own template, and returns the result.
LayerImage processed(const LayerImage &layer, const OperationSettings &settings) {
  MemoryLayerHost host;
  // The host gives its images away when read, so it gets a copy and the caller can still compare
  // the result with its own layer.
  host.layer = copy_layer_image(layer);
  host.layer_is_template = true;
  const CoreStatus status = run_operation(host, settings);
  EXPECT_TRUE(status.ok) << status.message;
  EXPECT_TRUE(host.written);
  return std::move(host.result);
}

// Each level is computed from its index, not by repeated adding, so rounding errors don't build up
// along the ramp.
std::vector<float> ramp(int count, double step) {
  std::vector<float> values(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) values[i] = static_cast<float>(i * step);
  return values;
}

TEST(InterpolatedLevel, PassesThroughTheByteLevelsAndIsLinearBetween) {
  uint8_t table[256];
  // An inverting table makes the expected values easy to work out: byte b gives 255 - b, so 10
  // gives 245 and 11 gives 244, and 10.5, halfway between, must give 244.5.
  for (int b = 0; b < 256; ++b) table[b] = static_cast<uint8_t>(255 - b);
  const LevelLine line = level_line(table);
  EXPECT_FLOAT_EQ(interpolated_level(line, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(interpolated_level(line, 10 / 255.0f), 245 / 255.0f);
  EXPECT_FLOAT_EQ(interpolated_level(line, 10.5f / 255.0f), 244.5f / 255.0f);
  EXPECT_FLOAT_EQ(interpolated_level(line, 1.0f), 0.0f);
  // Outside 0..1 (and NaN) take the nearer end, so the result stays within 0..1.
  EXPECT_FLOAT_EQ(interpolated_level(line, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(interpolated_level(line, -1.0f), 1.0f);
  // NaN has no nearer end; it takes the lower one, table[0] = 255, hence 1.0.
  EXPECT_FLOAT_EQ(interpolated_level(line, std::nanf("")), 1.0f);
}

struct FlatCase {
  const char *name;
  int32_t method;
  float level;
  bool unbounded;
  float expected;
};

// In a flat layer the blur or fitted surface equals the level, and so does the mean added back, so
// the correction cancels out. The levels 2.5 and -0.25 would come back as 1 and 0 if an unbounded
// layer were clamped.
TEST(LevelImage, AFlatLayerStaysAtItsOwnLevelOrItsClampedOne) {
  const FlatCase cases[] = {
      {"Gauss, 16-bit level", METHOD_GAUSS, 30000 / 65535.0f, false, 30000 / 65535.0f},
      {"Polynome, 16-bit level", METHOD_POLYNOME, 30000 / 65535.0f, false, 30000 / 65535.0f},
      {"Gauss, HDR float survives", METHOD_GAUSS, 2.5f, true, 2.5f},
      {"Polynome, HDR float survives", METHOD_POLYNOME, 2.5f, true, 2.5f},
      {"Gauss, negative float survives", METHOD_GAUSS, -0.25f, true, -0.25f},
  };
  for (const FlatCase &c : cases) {
    SCOPED_TRACE(c.name);
    const LayerImage result =
        processed(levels_of(12, 9, 3, std::vector<float>(12 * 9 * 3, c.level), c.unbounded), settings_for(c.method));
    for (size_t i = 0; i < result.sample_count(); ++i) ASSERT_NEAR(result.levels[i], c.expected, 2e-6) << i;
  }
}

TEST(LevelImage, AnIntegerPrecisionIsClampedWhereAFloatOneIsNot) {
  // A bright spot on a dark field: the high-pass pushes the field below 0.
  std::vector<float> values(16 * 16, 0.05f);
  values[8 * 16 + 8] = 1.0f;
  // Both runs get the same values and settings and differ only in the unbounded flag, so a
  // difference in the lowest level can come only from clamping.
  const LayerImage clamped = processed(levels_of(16, 16, 1, values, false), settings_for(METHOD_GAUSS, 2.0f));
  const LayerImage free = processed(levels_of(16, 16, 1, values, true), settings_for(METHOD_GAUSS, 2.0f));
  float lowest_clamped = 1, lowest_free = 1;
  for (size_t i = 0; i < values.size(); ++i) {
    lowest_clamped = std::min(lowest_clamped, clamped.levels[i]);
    lowest_free = std::min(lowest_free, free.levels[i]);
  }
  // Exactly 0 shows that the clamp was reached; a lowest level above 0 would mean the input never
  // tested it.
  EXPECT_EQ(lowest_clamped, 0.0f);
  EXPECT_LT(lowest_free, 0.0f);
}

TEST(LevelImage, ASelfMatchedRampKeepsItsLevelsApart) {
  // 1024 levels of a 16-bit ramp; a table per byte value would leave 256.
  const LayerImage result = processed(levels_of(1024, 1, 1, ramp(1024, 64 / 65535.0), false), settings_for(METHOD_COLOR));
  std::set<float> distinct(result.levels.get(), result.levels.get() + 1024);
  EXPECT_GT(distinct.size(), 1000u);
  // The tolerance is one and a half byte steps, about 385 of 65535 or six steps of this ramp, so
  // levels may shift slightly but must stay near their own place.
  for (int i = 0; i < 1024; ++i) ASSERT_NEAR(result.levels[i], i * 64 / 65535.0, 1.5 / 255) << i;
}

TEST(LevelImage, LevelsOnTheByteGridGetTheBytePathsResult) {
  // Every byte value, as a 16-bit layer of multiples of 257 reads them.
  std::vector<uint8_t> bytes(256 * 3);
  for (int i = 0; i < 256 * 3; ++i) bytes[i] = static_cast<uint8_t>((i * 37 + i / 3) % 256);
  std::vector<float> levels(bytes.size());
  // Since 65535 = 255 * 257, byte b becomes b / 255: 100 gives 25700 / 65535 = 100 / 255. The
  // levels therefore fall on the table's entries, where no interpolation between neighbours is
  // needed.
  for (size_t i = 0; i < bytes.size(); ++i) levels[i] = static_cast<float>(bytes[i] * 257 / 65535.0);
  // A dark template, so that the table moves every level.
  std::vector<uint8_t> dark(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) dark[i] = static_cast<uint8_t>(bytes[i] / 3);

  MemoryLayerHost byte_host;
  byte_host.layer = bytes_of(256, 1, 3, bytes);
  byte_host.template_image = bytes_of(256, 1, 3, dark);
  ASSERT_TRUE(run_operation(byte_host, settings_for(METHOD_COLOR)).ok);
  MemoryLayerHost level_host;
  level_host.layer = levels_of(256, 1, 3, levels, false);
  // The template stays in bytes for both hosts, so only the form of the layer differs.
  level_host.template_image = bytes_of(256, 1, 3, dark);
  ASSERT_TRUE(run_operation(level_host, settings_for(METHOD_COLOR)).ok);
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_NEAR(level_host.result.levels[i], byte_host.result.bytes[i] / 255.0, 1e-6) << i;
}

TEST(LevelImage, ALockedAlphaIsNeitherComputedNorChanged) {
  // Two channels per pixel, grey at even indices and alpha at odd ones. The last value is 127 /
  // 200 = 0.635, so no input level is near the clamp at 1.
  std::vector<float> values = ramp(8 * 8 * 2, 1.0 / 200);
  LayerImage layer = levels_of(8, 8, 2, values, false);
  layer.alpha_locked = true;
  const LayerImage result = processed(layer, settings_for(METHOD_GAUSS, 2.0f));
  bool grey_changed = false;
  for (size_t i = 0; i < values.size(); i += 2) {
    // Exact equality, as a locked alpha must come back untouched, not merely close.
    EXPECT_EQ(result.levels[i + 1], values[i + 1]);
    grey_changed = grey_changed || result.levels[i] != values[i];
  }
  // Without this check, an operation that changed nothing at all would pass too.
  EXPECT_TRUE(grey_changed);
}

}  // namespace
