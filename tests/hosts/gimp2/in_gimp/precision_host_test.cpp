// SPDX-License-Identifier: GPL-3.0-or-later
// Layers of high bit depth in the real GIMP 2.10: 16- and 32-bit integer,
// half and float, linear and perceptual, grey and RGB, with and without
// alpha and masks, with each method. The plug-in must give what the core
// gives from the same stored levels, written back at the layer's precision;
// templates may have another precision than the layer. The probe moves the
// samples as GIMP stores them, so the test decodes them on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "core/operations/memory_layer_host.h"
#include "gimp_session.h"
#include "host_case.h"
#include "run/run_operation.h"
#include "stored_levels.h"

namespace {

constexpr int RGB = 0, RGBA = 1, GRAY = 2, GRAYA = 3;

const Precision U8 = {"8-bit", 150, Storage::U8};
const Precision U16_PERCEPTUAL = {"16-bit perceptual", 250, Storage::U16};
const Precision U16_LINEAR = {"16-bit linear", 200, Storage::U16};
const Precision U32_LINEAR = {"32-bit linear", 300, Storage::U32};
const Precision HALF_LINEAR = {"half linear", 500, Storage::HALF};
const Precision HALF_PERCEPTUAL = {"half perceptual", 550, Storage::HALF};
const Precision FLOAT_LINEAR = {"float linear", 600, Storage::FLOAT};
const Precision FLOAT_PERCEPTUAL = {"float perceptual", 650, Storage::FLOAT};

int channels_of(int type) { return bytes_per_pixel(type); }

// A layer in an image of its own precision, filled with `levels` as stored.
struct Side {
  Precision precision = U8;
  int width = 9;
  int height = 7;
  int type = RGB;
  std::vector<float> levels;
  // Filled as an 8-bit layer and then converted to its precision, as a
  // user's image would be; the levels are then those the conversion made.
  bool converted = false;
  std::string dump;  // its stored samples just before the call
};

struct PrecisionCase {
  std::string name;
  Side layer;
  std::vector<float> mask;  // empty: none
  PluginCall call;
  bool own_template = true;
  Side templ;  // when not its own template; without a mask
  std::string mask_dump;
  std::string after;
  std::string result;
  int command = -1;
};

std::vector<float> pattern_levels(size_t count, uint32_t seed, float low, float high) {
  const std::vector<uint8_t> bytes = pattern_bytes(count * 2, seed);
  std::vector<float> levels(count);
  for (size_t i = 0; i < count; ++i)
    levels[i] = low + (high - low) * static_cast<float>(bytes[2 * i] * 256 + bytes[2 * i + 1]) / 65535.0f;
  return levels;
}

Side side(const Precision &precision, int type, uint32_t seed, float low = 0.0f, float high = 1.0f) {
  Side s;
  s.precision = precision;
  s.type = type;
  s.levels = pattern_levels(static_cast<size_t>(s.width) * s.height * channels_of(type), seed, low, high);
  return s;
}

PluginCall call_of(int method) {
  PluginCall call;
  call.method = method;
  call.xsigma = call.ysigma = 2.0;
  call.nsamples = 200;
  call.template_expr = "layer";
  return call;
}

// Scheme that makes the side's image and layer in it, bound to `name`
// (its image to `name`-img), and runs `body` there.
std::string with_side(GimpSession &s, const std::string &file, const Side &side, const std::string &name,
                      const std::string &body) {
  const Storage filled = side.converted ? Storage::U8 : side.precision.storage;
  const std::string stored = s.write_bytes(file, encode_levels(filled, side.levels));
  const std::string convert = side.precision.storage == Storage::U8 ? std::string()
                                                                    : " (gimp-image-convert-precision " + name +
                                                                          "-img " + std::to_string(side.precision.gimp) + ")";
  std::ostringstream out;
  out << "(let* ((" << name << "-img (car (gimp-image-new " << side.width << " " << side.height << " "
      << (side.type < GRAY ? 0 : 1) << "))))" << (side.converted ? "" : convert) << " (let ((" << name
      << " (car (gimp-layer-new " << name << "-img " << side.width << " " << side.height << " " << side.type
      << " \"layer\" 100 0))))"
      << " (gimp-image-insert-layer " << name << "-img " << name << " 0 -1)"
      << " (pt-fill-stored " << name << " " << scheme_string(stored) << ")" << (side.converted ? convert : "")
      << " " << body << "))";
  return out.str();
}

void add_case(GimpSession &s, std::vector<PrecisionCase> &cases, PrecisionCase c) {
  const std::string id = "case" + std::to_string(cases.size());
  c.layer.dump = s.file(id + ".before");
  c.after = s.file(id + ".after");
  c.result = s.file(id + ".result");
  std::ostringstream body;
  if (!c.mask.empty()) {
    c.mask_dump = s.file(id + ".mask");
    const std::string in = s.write_bytes(id + ".maskin", encode_levels(c.layer.precision.storage, c.mask));
    body << "(let ((mask (car (gimp-layer-create-mask layer 0)))) (gimp-layer-add-mask layer mask)"
         << " (pt-fill-stored mask " << scheme_string(in) << ") (pt-dump-stored mask "
         << scheme_string(c.mask_dump) << "))";
  }
  if (!c.own_template) {
    c.templ.dump = s.file(id + ".template");
    c.call.template_expr = "templ";
  }
  body << " (pt-dump-stored layer " << scheme_string(c.layer.dump) << ") "
       << call_expression(c.result, "layer-img", "layer", c.call) << " (pt-dump-stored layer "
       << scheme_string(c.after) << ")";
  std::string inner = body.str();
  if (!c.own_template)
    inner = with_side(s, id + ".templatein", c.templ, "templ",
                      "(pt-dump-stored templ " + scheme_string(c.templ.dump) + ") " + inner);
  c.command = s.add(with_side(s, id + ".in", c.layer, "layer", inner));
  cases.push_back(std::move(c));
}

// The image the core gets from the side's stored samples: bytes for 8 bits,
// levels otherwise.
LayerImage core_image(const Side &side) {
  const std::vector<uint8_t> stored = GimpSession::read_bytes(side.dump);
  const int channels = channels_of(side.type);
  if (side.precision.storage == Storage::U8) {
    LayerImage image = make_layer_image(side.width, side.height, channels);
    std::copy(stored.begin(), stored.end(), image.bytes.get());
    return image;
  }
  LayerImage image = make_level_image(side.width, side.height, channels, is_unbounded(side.precision.storage));
  const std::vector<float> levels = decode_levels(side.precision.storage, stored);
  std::copy(levels.begin(), levels.end(), image.levels.get());
  return image;
}

// The core's result from what the plug-in read, stored as the layer stores
// it, as levels (bytes for 8 bits).
std::vector<float> expected_after(const PrecisionCase &c, CoreStatus *status) {
  MemoryLayerHost host;
  host.layer = core_image(c.layer);
  host.layer_is_template = c.own_template;
  if (!c.own_template) host.template_image = core_image(c.templ);
  if (!c.mask_dump.empty())
    host.layer_mask = decode_levels(c.layer.precision.storage, GimpSession::read_bytes(c.mask_dump));
  *status = run_operation(host, operation_settings_of(settings_of(c.call)));
  const LayerImage &r = host.result;
  if (r.type == SampleType::BYTES) return decode_levels(Storage::U8, std::vector<uint8_t>(r.bytes.get(), r.bytes.get() + r.sample_count()));
  return decode_levels(c.layer.precision.storage,
                       encode_levels(c.layer.precision.storage,
                                     std::vector<float>(r.levels.get(), r.levels.get() + r.sample_count())));
}

std::vector<float> levels_after(const PrecisionCase &c) {
  return decode_levels(c.layer.precision.storage, GimpSession::read_bytes(c.after));
}

const char *method_name(int method) {
  return method == METHOD_COLOR ? "colour" : method == METHOD_GAUSS ? "Gauss" : "Polynome";
}

const char *type_name(int type) {
  static const char *const names[] = {"RGB", "RGBA", "grey", "grey with alpha"};
  return names[type];
}

// Every precision with every method, the layer types and masks taken in turn.
void add_matrix(GimpSession &s, std::vector<PrecisionCase> &cases) {
  const Precision precisions[] = {U16_PERCEPTUAL, U16_LINEAR, U32_LINEAR, HALF_LINEAR,
                                  HALF_PERCEPTUAL, FLOAT_LINEAR, FLOAT_PERCEPTUAL};
  int turn = 0;
  for (const Precision &precision : precisions)
    for (int method : {METHOD_COLOR, METHOD_GAUSS, METHOD_POLYNOME}) {
      PrecisionCase c;
      c.layer = side(precision, turn % 4, 100 + turn);
      if (turn % 2 == 1) c.mask = pattern_levels(static_cast<size_t>(c.layer.width) * c.layer.height, 500 + turn, 0, 1);
      c.call = call_of(method);
      c.name = std::string(precision.name) + " " + type_name(c.layer.type) + (c.mask.empty() ? "" : " masked") +
               ", " + method_name(method);
      add_case(s, cases, std::move(c));
      ++turn;
    }
}

// Templates of another precision than the layer: levels are levels.
void add_mixed_templates(GimpSession &s, std::vector<PrecisionCase> &cases) {
  const std::pair<Precision, Precision> pairs[] = {
      {U8, U16_PERCEPTUAL}, {U16_PERCEPTUAL, U8}, {FLOAT_LINEAR, U16_LINEAR}, {U8, HALF_LINEAR}};
  int seed = 200;
  for (const auto &[layer, templ] : pairs) {
    PrecisionCase c;
    c.layer = side(layer, RGB, seed++);
    c.templ = side(templ, RGB, seed++, 0.1f, 0.6f);
    c.own_template = false;
    c.call = call_of(METHOD_COLOR);
    c.name = std::string(layer.name) + " layer, " + templ.name + " template";
    add_case(s, cases, std::move(c));
  }
}

// A grey 16-bit ramp of 1024 levels, one row.
Side ramp() {
  Side s;
  s.precision = U16_PERCEPTUAL;
  s.type = GRAY;
  s.width = 1024;
  s.height = 1;
  for (int i = 0; i < s.width; ++i) s.levels.push_back(static_cast<float>(i / 1023.0));
  return s;
}

Side flat(const Precision &precision, float level) {
  Side s = side(precision, RGB, 0);
  s.levels.assign(s.levels.size(), level);
  return s;
}

PrecisionCase single(std::string name, Side layer, int method) {
  PrecisionCase c;
  c.name = std::move(name);
  c.layer = std::move(layer);
  c.call = call_of(method);
  return c;
}

class PrecisionHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    add_matrix(*session, cases);
    add_mixed_templates(*session, cases);
    // The rows "16-bit layer" and "32-bit float layer" of docs/robustness.md.
    for (const Precision &p : {U16_PERCEPTUAL, FLOAT_LINEAR}) {
      Side converted = side(p, RGB, 60 + p.gimp);
      converted.converted = true;
      add_case(*session, cases,
               single(p.storage == Storage::U16 ? "16-bit layer" : "32-bit float layer", converted, METHOD_GAUSS));
    }
    add_case(*session, cases, single("16-bit ramp matched to itself", ramp(), METHOD_COLOR));
    for (const Precision &p : {U16_PERCEPTUAL, FLOAT_LINEAR})
      add_case(*session, cases,
               single(std::string("flat ") + p.name + ", Gauss", flat(p, 30000.0f / 65535.0f), METHOD_GAUSS));
    add_case(*session, cases,
             single("HDR float linear, Gauss", side(FLOAT_LINEAR, RGB, 300, -0.5f, 4.0f), METHOD_GAUSS));
    ran = session->run();
  }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override { ASSERT_TRUE(ran) << session->log(); }

  static const PrecisionCase &named(const std::string &name) {
    return *std::find_if(cases.begin(), cases.end(), [&](const PrecisionCase &c) { return c.name == name; });
  }

  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<PrecisionCase> cases;
  static inline bool ran = false;
};

TEST_F(PrecisionHost, EveryCaseGivesTheCoresResultAtTheLayersPrecision) {
  for (const PrecisionCase &c : cases) {
    SCOPED_TRACE(c.name);
    const BatchOutcome &outcome = session->outcomes().at(static_cast<size_t>(c.command));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const CallResult call = GimpSession::read_call_result(c.result);
    EXPECT_EQ(call.status, PDB_SUCCESS) << call.message;
    CoreStatus core;
    const std::vector<float> expected = expected_after(c, &core);
    ASSERT_TRUE(core.ok) << core.message;
    const std::vector<float> after = levels_after(c);
    if (c.layer.precision.storage == Storage::HALF || c.layer.precision.storage == Storage::FLOAT) {
      EXPECT_EQ(first_difference("levels", expected, after, c.layer.width * channels_of(c.layer.type)), "");
      continue;
    }
    // babl picks its conversions to integer storage by speed within its
    // tolerance: a level may come back one storage step off the exact rounding
    // (seen for 16 bits under load), or a float step for 32 bits.
    const float step = c.layer.precision.storage == Storage::U16 ? 1.0f / 65535 : 2e-7f;
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i) ASSERT_NEAR(after[i], expected[i], step * 1.01f) << "sample " << i;
  }
}

// 8 bits kept 255 of the 1024 levels.
TEST_F(PrecisionHost, ARampMatchedToItselfKeepsItsLevels) {
  const std::vector<float> after = levels_after(named("16-bit ramp matched to itself"));
  EXPECT_GT(std::set<float>(after.begin(), after.end()).size(), 1000u);
}

// 8 bits made 30069 of a flat 30000.
TEST_F(PrecisionHost, AFlatLayerStaysAtItsOwnLevel) {
  for (const Precision &p : {U16_PERCEPTUAL, FLOAT_LINEAR}) {
    const PrecisionCase &c = named(std::string("flat ") + p.name + ", Gauss");
    const float before = decode_levels(p.storage, GimpSession::read_bytes(c.layer.dump)).at(0);
    for (float level : levels_after(c)) ASSERT_NEAR(level, before, p.storage == Storage::U16 ? 0.0f : 1e-6f) << p.name;
  }
}

TEST_F(PrecisionHost, HdrLevelsSurviveTheHighPass) {
  const std::vector<float> after = levels_after(named("HDR float linear, Gauss"));
  EXPECT_GT(*std::max_element(after.begin(), after.end()), 1.5f);
  EXPECT_LT(*std::min_element(after.begin(), after.end()), -0.1f);
}

}  // namespace
