// The GIMP 3 host's pixel path: a call reads every layer type and precision
// through GEGL and writes it back through the shadow buffer, bit for bit,
// as an undo step (the image becomes dirty).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gimp3_session.h"

namespace {

// component_bytes and floating have to agree with precision by hand: layer_bytes sizes and fills
// the pixels from them alone, while the script sees only precision and layer_type.
struct RoundTripCase {
  const char *name;
  const char *precision;  // Script-Fu constant
  int layer_type;         // 0 RGB, 1 RGBA, 2 GRAY, 3 GRAYA
  int component_bytes;
  // Consulted only for 4-byte components, to tell float from u32; 8-byte components are filled as
  // doubles whatever it says.
  bool floating;
};

void PrintTo(const RoundTripCase &c, std::ostream *out) { *out << c.name; }

const RoundTripCase CASES[] = {
    {"u8_perceptual_rgb", "PRECISION-U8-NON-LINEAR", 0, 1, false},
    {"u8_linear_rgba", "PRECISION-U8-LINEAR", 1, 1, false},
    {"u16_perceptual_gray", "PRECISION-U16-NON-LINEAR", 2, 2, false},
    {"u16_linear_rgba", "PRECISION-U16-LINEAR", 1, 2, false},
    {"u32_linear_rgb", "PRECISION-U32-LINEAR", 0, 4, false},
    {"float_linear_rgba", "PRECISION-FLOAT-LINEAR", 1, 4, true},
    {"float_perceptual_graya", "PRECISION-FLOAT-NON-LINEAR", 3, 4, true},
    {"double_perceptual_rgb", "PRECISION-DOUBLE-NON-LINEAR", 0, 8, true},
};

constexpr int WIDTH = 13, HEIGHT = 7;

// Anything other than 0, 1 or 2 counts as GRAYA with 2 channels.
int channels(int layer_type) { return layer_type == 0 ? 3 : layer_type == 1 ? 4 : layer_type == 2 ? 1 : 2; }

// An xorshift step; a state of 0 would stay 0 for ever, so the caller must start it elsewhere.
uint32_t next(uint32_t &state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Pseudo-random components; floating ones are levels in [0, 1], as random
// bits would hold NaNs, whose payloads a conversion need not keep.
std::vector<uint8_t> layer_bytes(const RoundTripCase &c, uint32_t seed) {
  const size_t count = static_cast<size_t>(WIDTH) * HEIGHT * channels(c.layer_type);
  std::vector<uint8_t> bytes(count * c.component_bytes);
  // For the seeds 1 to 8 used here the wrapped product plus 1 is never 0, which the generator
  // could not leave.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; ++i) {
    uint8_t *to = bytes.data() + i * c.component_bytes;
    const uint32_t r = next(state);
    if (c.component_bytes == 4 && c.floating) {
      // The 24 bits left of r fit a float's significand, so the level is exact and stays below 1;
      // converting all 32 bits could round up to 1.
      const float level = static_cast<float>(r >> 8) / (1 << 24);
      std::memcpy(to, &level, sizeof level);
    } else if (c.component_bytes == 8) {
      // A double holds all 32 bits exactly, so no shift is needed and the level is again below 1.
      const double level = static_cast<double>(r) / 4294967296.0;
      std::memcpy(to, &level, sizeof level);
    } else {
      std::memcpy(to, &r, c.component_bytes);
    }
  }
  return bytes;
}

struct Outcome {
  std::vector<uint8_t> before, after;
  std::string dirty;
};

class RoundTripTest : public testing::TestWithParam<RoundTripCase> {
 protected:
  // Queues one script per case, runs them all in a single session and only then reads the result
  // files, which do not exist before the run.
  static void SetUpTestSuite() {
    Gimp3Session session;
    std::map<std::string, std::string> dumps, dirty_files;
    uint32_t seed = 1;
    for (const RoundTripCase &c : CASES) {
      // Map references survive later insertions, so o stays valid.
      Outcome &o = outcomes()[c.name];
      o.before = layer_bytes(c, seed++);
      const std::string pixels = session.write_bytes(std::string(c.name) + ".pixels", o.before);
      dumps[c.name] = session.file(std::string(c.name) + ".after");
      dirty_files[c.name] = session.file(std::string(c.name) + ".dirty");
      // The image is marked clean after the layer is built, as building it would otherwise leave
      // it dirty; what the dirty file records is then due to the plug-in call. The dump follows
      // that call and precedes the deletion of the image.
      session.add("(let* ((img (pt-image " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + " " +
                  std::to_string(c.layer_type) + " " + c.precision + "))"
                  " (layer (pt-add-layer img " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + " " +
                  std::to_string(c.layer_type) + " " + scheme_string(pixels) + ")))"
                  " (gimp-image-clean-all img)"
                  " (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer))"
                  " (pt-write " + scheme_string(dirty_files[c.name]) + " (car (gimp-image-is-dirty img)))"
                  " (pt-dump layer " + scheme_string(dumps[c.name]) + ")"
                  " (gimp-image-delete img))");
    }
    // A failure returns from here, leaving after and dirty empty in each outcome.
    ASSERT_TRUE(session.run()) << session.log();
    for (const RoundTripCase &c : CASES) {
      outcomes()[c.name].after = Gimp3Session::read_bytes(dumps[c.name]);
      outcomes()[c.name].dirty = Gimp3Session::read_text(dirty_files[c.name]);
    }
  }
  // A function-local static lets the static set-up fill the same map that the test instances read.
  static std::map<std::string, Outcome> &outcomes() {
    static std::map<std::string, Outcome> o;
    return o;
  }
};

// Equal bytes alone would also result from a plug-in that wrote nothing, so the dirty flag is
// needed to show that the write took place.
TEST_P(RoundTripTest, KeepsEveryByteAndWritesAnUndoStep) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.after, o.before);
  EXPECT_EQ(o.dirty, "1") << "the plug-in did not write the layer";
}

INSTANTIATE_TEST_SUITE_P(LayerFormats, RoundTripTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

}  // namespace
