// SPDX-License-Identifier: GPL-3.0-or-later
// A run that takes its blurs from the stores of an earlier run on the same
// layer gives the bytes of a run without them; it takes them only when its
// blur reads what theirs read. A store serves one layer, so a run on
// another layer with the same store shows whether the blurs were taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "first_difference.h"
#include "run/run_operation.h"

namespace {

constexpr int W = 40, H = 30, RGB = 3;

// Noise over a ramp; each seed its own.
LayerImage byte_layer(uint32_t seed) {
  LayerImage image = make_layer_image(W, H, RGB);
  uint32_t state = seed;
  for (size_t i = 0; i < image.sample_count(); ++i) {
    state = state * 1664525u + 1013904223u;
    // The shift leaves 7 bits, 0 to 127, and the column adds at most 39 * 3 = 117, so a sample
    // reaches 244 at most and the cast never wraps. Sample 125 is in pixel 41, column 1, and gets
    // 3 added.
    image.bytes[i] = static_cast<uint8_t>((state >> 25) + (i / RGB % W) * 3);
  }
  return image;
}

// The same as float levels, with a NaN and an infinity that the blurs set
// aside, and levels above 1.
LayerImage level_layer(uint32_t seed) {
  const LayerImage bytes = byte_layer(seed);
  LayerImage image = make_level_image(W, H, RGB, true);
  // Bytes go up to 244, so dividing by 200 gives levels up to 1.22.
  for (size_t i = 0; i < image.sample_count(); ++i) image.levels[i] = bytes.bytes[i] / 200.0f;
  // The NaN sits in channel 0 at x 7, y 5, the infinity in channel 1 at x 31, y 20, both clear of
  // the mask's zero band.
  image.levels[(5 * W + 7) * RGB] = std::numeric_limits<float>::quiet_NaN();
  image.levels[(20 * W + 31) * RGB + 1] = std::numeric_limits<float>::infinity();
  return image;
}

// Weights falling across the layer, a band of 0 through it.
std::vector<float> mask() {
  std::vector<float> weights(static_cast<size_t>(W) * H);
  // The weight falls from 1 at column 0 to 0.5125 at column 39; columns 12 to 15 weigh 0 in each
  // row.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) weights[static_cast<size_t>(y) * W + x] = x >= 12 && x < 16 ? 0.0f : 1.0f - x / 80.0f;
  return weights;
}

// Sets the high-pass and the colour sigmas alike, so one argument serves whichever method is asked
// for. `change` runs last and so overrides what is set here.
OperationSettings with(int32_t method, float sigma, const std::function<void(OperationSettings &)> &change = {}) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.hp_xsigma = s.hp_ysigma = sigma;
  s.color_blur = true;
  s.color_xsigma = s.color_ysigma = sigma;
  s.degree_x = s.degree_y = 2;
  s.nsamples = 300;
  if (change) change(s);
  return s;
}

// What one layer's runs share. `kept` hands out pointers into this object, so it must outlive the
// runs given them. The plane budget is the largest there is, so no plane is left out for its size.
struct Stores {
  BlurredPlanes planes{UINT64_MAX};
  KeptHistograms layer_histograms;
  KeptHistograms template_histograms[2];  // one for each template
  KeptBlurs kept(int templ) {
    return KeptBlurs{&planes, &layer_histograms, &template_histograms[templ]};
  }
};

// `templ` picks both the template image and, through `Stores::kept`, the histograms kept for it.
// The two must agree, or a run would meet the histograms of the other template.
struct Call {
  OperationSettings settings;
  bool masked;
  int templ;  // 0 or 1
};

// The result's samples as bytes, levels taken bit for bit.
std::vector<uint8_t> run(const LayerImage &layer, const Call &r, const KeptBlurs &kept) {
  MemoryLayerHost host;
  // The host gets a copy, because the callers run the same layer again and need it unchanged.
  host.layer = copy_layer_image(layer);
  if (r.masked) host.layer_mask = mask();
  // The template has the layer's sample type. Its seeds, 100 and 101, keep it different from the
  // layers, which use 1 and 2.
  host.template_image = layer.type == SampleType::BYTES ? byte_layer(100 + r.templ) : level_layer(100 + r.templ);
  host.threads = 2;
  const CoreStatus status = run_operation(host, r.settings, kept);
  EXPECT_TRUE(status.ok) << status.message;
  const LayerImage &out = host.result;
  // Levels are read as raw bytes because a NaN compares unequal to itself as a float; as bytes,
  // two results with the same NaN are equal.
  const uint8_t *samples = out.type == SampleType::BYTES ? out.bytes.get()
                                                         : reinterpret_cast<const uint8_t *>(out.levels.get());
  const size_t size = out.sample_count() * (out.type == SampleType::BYTES ? 1 : sizeof(float));
  return std::vector<uint8_t>(samples, samples + size);
}

// Two runs in a row on the same stores; `reuses` says whether the second is expected to take the
// blurs of the first.
struct Change {
  const char *name;
  Call first;
  Call second;
  bool reuses;
};

const float SMALL = 0.3f;  // a blur of radius 0, which no tile changes

// Rows that end in true change only what is done with the blurred values, or set tile where the
// radius is 0. Rows that end in false change what the blur itself depends on: its sigma, its
// wrapping, its mask, or whether there is one. A new setting belongs in the first group only if no
// blurred value depends on it.
const Change CHANGES[] = {
    {"Gauss: correction", {with(METHOD_GAUSS, 3.0f), true, 0},
     {with(METHOD_GAUSS, 3.0f, [](OperationSettings &s) { s.correction = CORRECTION_DIVIDE; }), true, 0}, true},
    {"Gauss: strength", {with(METHOD_GAUSS, 3.0f), true, 0},
     {with(METHOD_GAUSS, 3.0f, [](OperationSettings &s) { s.strength = 40.0; }), true, 0}, true},
    {"Gauss to Polynome", {with(METHOD_GAUSS, 3.0f), true, 0}, {with(METHOD_POLYNOME, 3.0f), true, 0}, true},
    {"Polynome: degrees", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.degree_x = 3; }), true, 0}, true},
    {"Polynome: samples", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.nsamples = 450; }), true, 0}, true},
    {"Polynome: correction", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.correction = CORRECTION_DIVIDE; }), true, 0}, true},
    {"Polynome: strength", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.strength = 25.0; }), true, 0}, true},
    {"Polynome: tile where the blur stays on the pixel", {with(METHOD_POLYNOME, SMALL), true, 0},
     {with(METHOD_POLYNOME, SMALL, [](OperationSettings &s) { s.tile = true; }), true, 0}, true},
    {"colour: template", {with(METHOD_COLOR, 1.5f), true, 0}, {with(METHOD_COLOR, 1.5f), true, 1}, true},
    {"colour: strength", {with(METHOD_COLOR, 1.5f), true, 0},
     {with(METHOD_COLOR, 1.5f, [](OperationSettings &s) { s.strength = 60.0; }), true, 0}, true},
    {"Gauss: sigma", {with(METHOD_GAUSS, 3.0f), true, 0}, {with(METHOD_GAUSS, 3.5f), true, 0}, false},
    {"Gauss: sigma beyond the layer, into the planes of the one before", {with(METHOD_GAUSS, 3.0f), true, 0},
     {with(METHOD_GAUSS, 200.0f), true, 0}, false},
    {"Polynome: x sigma", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.hp_xsigma = 2.0f; }), true, 0}, false},
    {"Polynome: tile where the blur wraps", {with(METHOD_POLYNOME, 3.0f), true, 0},
     {with(METHOD_POLYNOME, 3.0f, [](OperationSettings &s) { s.tile = true; }), true, 0}, false},
    {"Gauss: mask to none", {with(METHOD_GAUSS, 3.0f), true, 0}, {with(METHOD_GAUSS, 3.0f), false, 0}, false},
    {"colour: blur sigma", {with(METHOD_COLOR, 1.5f), true, 0}, {with(METHOD_COLOR, 2.5f), true, 0}, false},
    {"colour: blur off", {with(METHOD_COLOR, 1.5f), true, 0},
     {with(METHOD_COLOR, 1.5f, [](OperationSettings &s) { s.color_blur = false; }), true, 0}, false},
    {"colour: tile where the blur wraps", {with(METHOD_COLOR, 1.5f), true, 0},
     {with(METHOD_COLOR, 1.5f, [](OperationSettings &s) { s.tile = true; }), true, 0}, false},
    {"colour: mask to none", {with(METHOD_COLOR, 1.5f), true, 0}, {with(METHOD_COLOR, 1.5f), false, 0}, false},
};

struct Fixture {
  const char *name;
  LayerImage (*layer)(uint32_t seed);
  // Passed to `first_difference` as its channel count. For levels it is 12, so the channel in a
  // message is then a byte of the pixel: 7 means byte 3 of channel 1.
  int pixel_bytes;
};
const Fixture FIXTURES[] = {{"bytes", byte_layer, RGB},
                            {"levels with NaN and infinity", level_layer, RGB * sizeof(float)}};

TEST(KeptBlurs, ARunFromKeptBlursGivesTheBytesOfARunWithout) {
  for (const Fixture &f : FIXTURES)
    for (const Change &c : CHANGES) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
      const LayerImage layer = f.layer(1);
      Stores stores;
      // Run only to fill the stores; its result is dropped. The two runs compared next may be
      // evaluated in either order, since the one with an empty `KeptBlurs` touches no store.
      run(layer, c.first, stores.kept(c.first.templ));
      EXPECT_EQ(first_difference(run(layer, c.second, KeptBlurs()), run(layer, c.second, stores.kept(c.second.templ)),
                                 W, f.pixel_bytes),
                "");
    }
}

TEST(KeptBlurs, ABlurIsTakenOnlyWhenItReadsWhatTheKeptOneRead) {
  for (const Fixture &f : FIXTURES)
    for (const Change &c : CHANGES) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
      Stores stores;
      run(f.layer(1), c.first, stores.kept(c.first.templ));
      const LayerImage other = f.layer(2);
      // Blurs of layer 1 mixed into a run on layer 2 change its bytes, so a difference means they
      // were taken. Equal bytes mean the run blurred layer 2 itself, as rows with `reuses` false
      // require.
      const bool taken = run(other, c.second, stores.kept(c.second.templ)) != run(other, c.second, KeptBlurs());
      EXPECT_EQ(taken, c.reuses);
    }
}

// Stopped halfway through the first channel's blur.
TEST(KeptBlurs, AStoppedRunKeepsNoBlur) {
  for (int32_t method : {METHOD_GAUSS, METHOD_COLOR}) {
    SCOPED_TRACE(method);
    const Call r{with(method, 3.0f), true, 0};
    Stores stores;
    MemoryLayerHost host;
    host.layer = byte_layer(1);
    host.layer_mask = mask();
    host.template_image = byte_layer(100);
    // The first progress report asks for the cancel, so the run ends early and must not report
    // success.
    host.progress = [&](double) { host.cancel = true; };
    EXPECT_FALSE(run_operation(host, r.settings, stores.kept(0)).ok);
    const LayerImage other = byte_layer(2);
    // Layer 2 is needed here: on layer 1 a blur wrongly kept could give the right bytes and go
    // unnoticed.
    EXPECT_EQ(first_difference(run(other, r, KeptBlurs()), run(other, r, stores.kept(0)), W, RGB), "");
  }
}

TEST(KeptBlurs, PlanesBeyondTheBudgetAreBlurredAnew) {
  const Call r{with(METHOD_POLYNOME, 3.0f), true, 0};
  // Room for the plane of one channel out of three. Channel 0 is kept and stays, channel 1 finds
  // no room, and so the store does not cover the run.
  BlurredPlanes one_channel(channel_blur_bytes(W, H));
  const KeptBlurs kept{&one_channel, nullptr, nullptr};
  const LayerImage layer = byte_layer(1);
  run(layer, r, kept);
  EXPECT_NE(one_channel.find(channel_blur_key(r.settings, W, H, true, 0)), nullptr);
  EXPECT_EQ(one_channel.find(channel_blur_key(r.settings, W, H, true, 1)), nullptr);
  EXPECT_FALSE(kept_blurs_cover(kept, r.settings, W, H, RGB, true));
  // This second run with the store mixes the kept plane of channel 0 with planes blurred anew, and
  // must still give the same bytes.
  EXPECT_EQ(first_difference(run(layer, r, KeptBlurs()), run(layer, r, kept), W, RGB), "");
}

}  // namespace
