// SPDX-License-Identifier: GPL-3.0-or-later
// A call in GIMP 3 gives the core's result for the same input: every method,
// the colour adjustment with masks and templates, each layer type and
// precision. The core's input is built from the bytes the test put into the
// layer, as the GIMP 3 host reads them (8-bit layers as their bytes, other
// precisions as levels of their own model), and masks as GIMP 2.10 hands
// them to a plug-in.
//
// The GIMP 2.10 host's tests hold the same equality with the core for the
// same bytes, so for an 8-bit layer both hosts give identical results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "core/planes/channel_conversion.h"
#include "gimp3_session.h"
#include "run/run_operation.h"
#include "stored_mask.h"

namespace {

// Runs each row of CASES twice from the same pseudo-random bytes: in this process through
// run_operation on a MemoryLayerHost, and in GIMP through a Script-Fu expression. The suite's
// setup does all of this once: it computes the core's results, adds one script per case to a
// shared session, runs that session, then reads the dumps back. Both results meet in outcomes()
// under the case's name, and the parameterised test only compares them. A setting must therefore
// reach both sides, through settings_of or the host for the core and through the script's text for
// GIMP.
enum class Component { U8, U16, U32, FLOAT };
// In the script NONE becomes the template -1, SELF the layer itself, and OTHER a second layer
// filled with bytes of its own.
enum class Template { NONE, SELF, OTHER };

// The rows fill this aggregate by position, so a new field belongs at the end with a default, or
// every row shifts. The name is also the key of the outcome, the stem of the session's files and
// the name of the gtest case: it must be unique and hold only letters, digits and underscores.
struct EqualityCase {
  const char *name;
  const char *precision;  // Script-Fu constant
  int layer_type;         // 0 RGB, 1 RGBA, 2 GRAY, 3 GRAYA
  Component component;
  // As the rows use it: 0 adjusts colours, 1 is Gauss, 2 is Polynome.
  int method;
  bool color_blur;
  double xsigma, ysigma;
  int degree_x, degree_y, nsamples;
  Template templ;
  // template_mask goes with Template::OTHER only: the core's side applies it in that branch alone,
  // while the script adds the mask to whatever templ is.
  bool layer_mask, template_mask;  // 8-bit images only: the test fills the masks' stored bytes
  bool alpha_locked;
  // The settings that came after the 13, at their defaults unless a case names them.
  int correction = CORRECTION_SUBTRACT;
  // A percentage: the rows named half and quarter give 50 and 25.
  double strength = 100;
  bool tile = false;
};

// gtest finds this by argument-dependent lookup and prints the name in place of the struct's raw
// bytes.
void PrintTo(const EqualityCase &c, std::ostream *out) { *out << c.name; }

// A row's position decides its bytes, since the setup takes four seeds per row in order: 1 to 4
// for the first, 5 to 8 for the second. A row inserted in the middle gives all later cases new
// input.
const EqualityCase CASES[] = {
    {"u8_rgb_gauss", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 1, false, 2.0, 3.5, 3, 3, 10000, Template::NONE,
     false, false, false},
    {"u8_rgba_polynome", "PRECISION-U8-NON-LINEAR", 1, Component::U8, 2, false, 64, 64, 2, 1, 500, Template::NONE,
     false, false, false},
    // A big photo's sigma, as the dialog takes it typed.
    {"u8_rgb_gauss_sigma_500", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 1, false, 500, 500, 3, 3, 10000,
     Template::NONE, false, false, false},
    {"u8_rgb_polynome_sigma_500", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 2, false, 500, 500, 3, 3, 10000,
     Template::NONE, false, false, false},
    {"u8_gray_gauss_masked", "PRECISION-U8-NON-LINEAR", 2, Component::U8, 1, false, 1.5, 1.5, 3, 3, 10000,
     Template::NONE, true, false, false},
    {"u8_graya_polynome_masked", "PRECISION-U8-NON-LINEAR", 3, Component::U8, 2, false, 64, 64, 3, 3, 300,
     Template::NONE, true, false, false},
    {"u8_rgba_gauss_alpha_locked", "PRECISION-U8-NON-LINEAR", 1, Component::U8, 1, false, 2, 2, 3, 3, 10000,
     Template::NONE, false, false, true},
    {"u8_linear_rgb_gauss", "PRECISION-U8-LINEAR", 0, Component::U8, 1, false, 4, 1, 3, 3, 10000, Template::NONE,
     false, false, false},
    {"u8_rgb_color_other_template", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 0, false, 64, 64, 3, 3, 10000,
     Template::OTHER, false, false, false},
    {"u8_rgb_color_blurred", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 0, true, 1.5, 2.5, 3, 3, 10000,
     Template::OTHER, false, false, false},
    {"u8_rgb_color_self_masked", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 0, false, 64, 64, 3, 3, 10000,
     Template::SELF, true, false, false},
    {"u8_rgba_color_both_masked", "PRECISION-U8-NON-LINEAR", 1, Component::U8, 0, false, 64, 64, 3, 3, 10000,
     Template::OTHER, true, true, false},
    {"u8_gray_color_template_masked", "PRECISION-U8-NON-LINEAR", 2, Component::U8, 0, true, 1, 1, 3, 3, 10000,
     Template::OTHER, false, true, false},
    {"u16_rgb_gauss", "PRECISION-U16-NON-LINEAR", 0, Component::U16, 1, false, 2, 2, 3, 3, 10000, Template::NONE,
     false, false, false},
    {"u16_linear_gray_polynome", "PRECISION-U16-LINEAR", 2, Component::U16, 2, false, 64, 64, 3, 2, 400,
     Template::NONE, false, false, false},
    {"u16_rgba_color_other_template", "PRECISION-U16-NON-LINEAR", 1, Component::U16, 0, false, 64, 64, 3, 3,
     10000, Template::OTHER, false, false, false},
    {"u32_linear_rgb_gauss", "PRECISION-U32-LINEAR", 0, Component::U32, 1, false, 3, 2, 3, 3, 10000,
     Template::NONE, false, false, false},
    {"float_linear_rgba_gauss", "PRECISION-FLOAT-LINEAR", 1, Component::FLOAT, 1, false, 2, 5, 3, 3, 10000,
     Template::NONE, false, false, false},
    {"float_perceptual_graya_color_self", "PRECISION-FLOAT-NON-LINEAR", 3, Component::FLOAT, 0, true, 2, 2, 3, 3,
     10000, Template::SELF, false, false, false},
    {"float_linear_rgb_polynome", "PRECISION-FLOAT-LINEAR", 0, Component::FLOAT, 2, false, 64, 64, 4, 4, 1000,
     Template::NONE, false, false, false},
    {"u8_rgb_gauss_divide_tile_half", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 1, false, 2, 3, 3, 3, 10000,
     Template::NONE, true, false, false, CORRECTION_DIVIDE, 50, true},
    {"u16_gray_polynome_divide_tile", "PRECISION-U16-NON-LINEAR", 2, Component::U16, 2, false, 64, 64, 2, 3, 400,
     Template::NONE, false, false, false, CORRECTION_DIVIDE, 100, true},
    {"u8_rgb_color_blurred_tile_quarter", "PRECISION-U8-NON-LINEAR", 0, Component::U8, 0, true, 1.5, 2.5, 3, 3,
     10000, Template::OTHER, false, false, false, CORRECTION_SUBTRACT, 25, true},
};

// The sides differ, so a mix-up of rows and columns changes the result. The sigmas of 500 reach
// far beyond the whole layer.
constexpr int WIDTH = 13, HEIGHT = 7;

// Any type other than 0, 1 and 2 counts as GRAYA.
int channels(int layer_type) { return layer_type == 0 ? 3 : layer_type == 1 ? 4 : layer_type == 2 ? 1 : 2; }
int component_bytes(Component c) { return c == Component::U8 ? 1 : c == Component::U16 ? 2 : 4; }

// A xorshift step that advances the caller's state in place. The state must not be zero, as zero
// only ever yields zero.
uint32_t next(uint32_t &state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Pseudo-random samples; float ones are levels in [0, 1].
std::vector<uint8_t> random_bytes(size_t samples, Component c, uint32_t seed) {
  std::vector<uint8_t> bytes(samples * component_bytes(c));
  // Unsigned arithmetic wraps, and the odd multiplier gives each seed a starting state of its own.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < samples; ++i) {
    uint32_t r = next(state);
    if (c == Component::FLOAT) {
      // The shift leaves 24 bits, which a float holds exactly. For r = 0x80000000 the level is
      // 8388608 / 16777216 = 0.5, and the largest r stays just below 1.
      const float level = static_cast<float>(r >> 8) / (1 << 24);
      // Puts the float's bits back into r, so that the copy below serves every component type.
      std::memcpy(&r, &level, sizeof r);
    }
    // Takes the first bytes of r in memory: on a little-endian machine 0x12345678 gives a U16
    // sample the bytes 78 56.
    std::memcpy(bytes.data() + i * component_bytes(c), &r, component_bytes(c));
  }
  return bytes;
}

// Serves the layer and the template alike. The bytes must hold exactly WIDTH * HEIGHT * channels
// samples, because the 8-bit branch copies all of them into an image of that size.
LayerImage image_of(const EqualityCase &c, const std::vector<uint8_t> &bytes) {
  const int n = channels(c.layer_type);
  if (c.component == Component::U8) {
    LayerImage image = make_layer_image(WIDTH, HEIGHT, n);
    std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
    return image;
  }
  LayerImage image = make_level_image(WIDTH, HEIGHT, n, c.component == Component::FLOAT);
  // The division is done in double and only then narrowed. A float cannot tell all 32-bit values
  // apart: 4294967200 and 4294967295 both become 1.0.
  for (size_t i = 0; i < image.sample_count(); ++i)
    image.levels[i] = c.component == Component::U16   ? static_cast<float>(sample<uint16_t>(bytes, i) / 65535.0)
                      : c.component == Component::U32 ? static_cast<float>(sample<uint32_t>(bytes, i) / 4294967295.0)
                                                      : sample<float>(bytes, i);
  return image;
}

// Gives the core one weight per pixel. The mask must hold WIDTH * HEIGHT bytes, the same ones the
// script writes into GIMP's mask unconverted.
std::vector<float> weights_of(const std::vector<uint8_t> &stored_mask) {
  const std::vector<uint8_t> bytes = perceptual_mask_bytes(stored_mask);
  std::vector<float> weights(bytes.size());
  read_channel(HEIGHT, weights.data(), WIDTH, bytes.data(), WIDTH, 1, 0);
  return weights;
}

// The core's result in the layer's own format.
std::vector<uint8_t> bytes_of(const EqualityCase &c, const LayerImage &result) {
  if (c.component == Component::U8) return std::vector<uint8_t>(result.bytes.get(), result.bytes.get() + result.sample_count());
  std::vector<uint8_t> bytes(result.sample_count() * component_bytes(c.component));
  for (size_t i = 0; i < result.sample_count(); ++i) {
    const float level = result.levels[i];
    // Written so that a NaN fails the first comparison and becomes 0. Only the integer formats use
    // the clamped value; a float layer keeps levels outside [0, 1].
    const double clamped = level > 0.0f ? (level < 1.0f ? level : 1.0) : 0.0;
    uint8_t *to = bytes.data() + i * component_bytes(c.component);
    if (c.component == Component::U16) {
      // lround takes halves away from zero: level 0.5 gives 32767.5 and so 32768.
      const uint16_t v = static_cast<uint16_t>(std::lround(clamped * 65535.0));
      std::memcpy(to, &v, sizeof v);
    } else if (c.component == Component::U32) {
      const uint32_t v = static_cast<uint32_t>(std::lround(clamped * 4294967295.0));
      std::memcpy(to, &v, sizeof v);
    } else {
      std::memcpy(to, &level, sizeof level);
    }
  }
  return bytes;
}

// Starts from the defaults, so a setting not assigned here keeps its default, as does an argument
// the script leaves out. What is set here must match the values in the script's call.
OperationSettings settings_of(const EqualityCase &c) {
  OperationSettings s = default_operation_settings();
  s.method = c.method;
  s.color_blur = c.color_blur;
  // The call has a single xsigma and ysigma for both uses, so the core gets them as the colour
  // blur's and as the high pass's.
  s.color_xsigma = s.hp_xsigma = static_cast<float>(c.xsigma);
  s.color_ysigma = s.hp_ysigma = static_cast<float>(c.ysigma);
  s.degree_x = static_cast<uint32_t>(c.degree_x);
  s.degree_y = static_cast<uint32_t>(c.degree_y);
  s.nsamples = static_cast<uint32_t>(c.nsamples);
  s.correction = c.correction;
  s.strength = c.strength;
  s.tile = c.tile;
  return s;
}

// Raw bytes in the layer's own format. A vector stays empty when the setup stopped before filling
// it.
struct Outcome {
  std::vector<uint8_t> expected, actual;
};

class CoreEqualityTest : public testing::TestWithParam<EqualityCase> {
 protected:
  // Runs once before the first case, so GIMP starts once for all of them. A failed ASSERT leaves
  // this function early; the cases then fail on their empty outcomes.
  static void SetUpTestSuite() {
    Gimp3Session session;
    std::map<std::string, std::string> dumps;
    uint32_t seed = 1;
    for (const EqualityCase &c : CASES) {
      const size_t samples = static_cast<size_t>(WIDTH) * HEIGHT * channels(c.layer_type);
      const std::vector<uint8_t> layer_bytes = random_bytes(samples, c.component, seed++);
      // Drawn even when the case has no template, as the masks are, so that changing one row's
      // flags leaves the other rows' bytes alone.
      const std::vector<uint8_t> template_bytes = random_bytes(samples, c.component, seed++);
      // Masks of every weight, with some pixels fully out and fully in.
      std::vector<uint8_t> layer_mask = random_bytes(WIDTH * HEIGHT, Component::U8, seed++);
      std::vector<uint8_t> template_mask = random_bytes(WIDTH * HEIGHT, Component::U8, seed++);
      layer_mask[0] = template_mask[1] = 0;
      layer_mask[2] = template_mask[3] = 255;

      MemoryLayerHost host;
      host.layer = image_of(c, layer_bytes);
      host.layer.alpha_locked = c.alpha_locked;
      if (c.layer_mask) host.layer_mask = weights_of(layer_mask);
      if (c.templ == Template::SELF) {
        // No second image is needed: the flag alone stands for the script passing the layer as its
        // own template.
        host.layer_is_template = true;
      } else if (c.templ == Template::OTHER) {
        host.template_image = image_of(c, template_bytes);
        if (c.template_mask) host.template_mask = weights_of(template_mask);
      }
      const CoreStatus status = run_operation(host, settings_of(c));
      // A good status is not enough: without a written result there would be nothing for bytes_of
      // to convert.
      ASSERT_TRUE(status.ok && host.written) << c.name << ": " << status.message;
      outcomes()[c.name].expected = bytes_of(c, host.result);

      const std::string n = c.name, size = std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + " ";
      const std::string type = std::to_string(c.layer_type);
      // Kept until the session has run, when the dumps can be read.
      dumps[n] = session.file(n + ".after");
      std::string scheme = "(let* ((img (pt-image " + size + type + " " + c.precision + "))"
                           " (layer (pt-add-layer img " + size + type + " " +
                           scheme_string(session.write_bytes(n + ".layer", layer_bytes)) + "))"
                           " (templ " +
                           (c.templ == Template::OTHER
                                ? "(pt-add-layer img " + size + type + " " +
                                      scheme_string(session.write_bytes(n + ".template", template_bytes)) + ")"
                                : std::string(c.templ == Template::SELF ? "layer" : "-1")) +
                           "))";
      // Masks and the alpha lock must be in place before the plug-in's call, which is appended
      // after them.
      if (c.layer_mask) scheme += " (pt-add-mask layer " + scheme_string(session.write_bytes(n + ".mask", layer_mask)) + ")";
      if (c.template_mask)
        scheme += " (pt-add-mask templ " + scheme_string(session.write_bytes(n + ".tmask", template_mask)) + ")";
      if (c.alpha_locked) scheme += " (gimp-layer-set-lock-alpha layer TRUE)";
      const std::string values = " #:template templ #:method " + std::to_string(c.method) + " #:color-blur " +
                                 (c.color_blur ? "TRUE" : "FALSE") + " #:xsigma " + scheme_float(c.xsigma) +
                                 " #:ysigma " + scheme_float(c.ysigma) + " #:degree-x " +
                                 std::to_string(c.degree_x) + " #:degree-y " + std::to_string(c.degree_y) +
                                 " #:nsamples " + std::to_string(c.nsamples) + " #:correction " +
                                 (c.correction == CORRECTION_DIVIDE ? "\"divide\"" : "\"subtract\"") +
                                 " #:strength " + scheme_float(c.strength) + " #:tile " + (c.tile ? "TRUE" : "FALSE");
      scheme += " (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)" +
                  values + ")";
      // The dump comes before the image is deleted, as the layer goes with it. The last
      // parenthesis closes the let* that opens the script.
      scheme += " (pt-dump layer " + scheme_string(dumps[n]) + ") (gimp-image-delete img))";
      session.add(scheme);
    }
    ASSERT_TRUE(session.run()) << session.log();
    for (const EqualityCase &c : CASES) outcomes()[c.name].actual = Gimp3Session::read_bytes(dumps[c.name]);
  }
  // A function-local static, so the static setup and the test bodies share one map. Looking up an
  // unknown name adds an empty Outcome.
  static std::map<std::string, Outcome> &outcomes() {
    static std::map<std::string, Outcome> o;
    return o;
  }
};

// babl's float to u16 conversion may round a level that lies a hair from
// the middle between two values the other way than lround does.
bool within_one(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  // Without this check an empty result would pass, as the loop would compare nothing.
  if (a.size() != b.size()) return false;
  // Two bytes make a sample. The 16-bit values are promoted to int before the subtraction, so 0 -
  // 1 is -1 and does not wrap to 65535.
  for (size_t i = 0; i < a.size() / 2; ++i)
    if (std::abs(sample<uint16_t>(a, i) - sample<uint16_t>(b, i)) > 1) return false;
  return true;
}

TEST_P(CoreEqualityTest, GivesTheCoresResult) {
  const Outcome &o = outcomes()[GetParam().name];
  // Two empty vectors would compare equal, so a case the setup never reached must fail here.
  ASSERT_FALSE(o.expected.empty());
  // Only 16-bit layers get the tolerance. The other formats must match byte for byte, 32-bit and
  // float ones included.
  if (GetParam().component == Component::U16)
    EXPECT_TRUE(within_one(o.actual, o.expected));
  else
    EXPECT_EQ(o.actual, o.expected);
}

// With the case's name as suffix, a gtest filter can pick one case, though the setup still runs
// every row.
INSTANTIATE_TEST_SUITE_P(Cases, CoreEqualityTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<EqualityCase> &info) { return info.param.name; });

}  // namespace
