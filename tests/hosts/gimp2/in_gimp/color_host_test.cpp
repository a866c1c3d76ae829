// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment as GIMP 2.10 runs it, against templates in other
// images, compared byte for byte with the core fed the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "core/color/color_pixels.h"
#include "core/planes/channel_conversion.h"
#include "host_case.h"

namespace {

// Runs the colour adjustment in one GIMP session and checks the layers it leaves against
// match_pixels_to_template. SetUpTestSuite writes the input files, queues one Scheme command per
// case and runs them together; the tests then only read the results. The expected pixels use the
// masks dumped during that run, so core_result has to be called after it. Cases that must fail go
// through the same commands but expect a message and an unchanged layer.
HostLayer make_layer(int width, int height, int type, bool with_mask, uint32_t seed) {
  HostLayer l = layer_of(width, height, type, seed);
  if (with_mask) {
    // Black over the left third, so part of the layer takes no part in the
    // histogram but is still remapped; grey levels elsewhere.
    l.mask = pattern_bytes(static_cast<size_t>(width) * height, seed + 1000);
    // Integer division sets the edge: in a layer 23 wide, columns 0 to 6 are black.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width / 3; ++x) l.mask[static_cast<size_t>(y) * width + x] = 0;
  }
  return l;
}

// Turns a dumped mask into one float weight per pixel. An empty file name means the layer has no
// mask and gives an empty vector, which or_null passes on as null.
std::vector<float> weights_from(const std::string &mask_file, int width, int height) {
  if (mask_file.empty()) return {};
  const std::vector<uint8_t> mask = GimpSession::read_bytes(mask_file);
  // An ASSERT can't be used in a function that returns a value, so a wrong size is only recorded
  // here.
  EXPECT_EQ(mask.size(), static_cast<size_t>(width) * height) << mask_file;
  std::vector<float> weights(mask.size());
  read_channel(height, weights.data(), width, mask.data(), width, 1, 0);
  return weights;
}

// The pointer belongs to the vector, which therefore has to outlive the call that uses it.
// Emptiness is tested explicitly because data() of an empty vector need not be null.
const float *or_null(const std::vector<float> &weights) { return weights.empty() ? nullptr : weights.data(); }

// Inputs, call and output file names of one run. command is what session->add returned and finds
// the outcome later; the two mask names stay empty for layers without a mask.
struct ColorCase {
  std::string name;
  HostLayer layer;
  HostLayer templ;  // in an image of its own
  PluginCall call;
  bool self_template = false;
  int command = -1;
  std::string result, layer_after, mask_after, template_mask_after;
};

// Yields one binding for the let* in case_command, either " (tmask -1)" or one that adds the mask
// to the owner. The owner has to be bound earlier in the same let*.
std::string mask_binding(GimpSession &session, const std::string &case_name, const std::string &name,
                         const std::string &owner, const HostLayer &l) {
  if (l.mask.empty()) return " (" + name + " -1)";
  return " (" + name + " (pt-add-mask " + owner + " " +
         scheme_string(session.write_bytes(case_name + "." + name + ".in", l.mask)) + "))";
}

ColorCase named_case(GimpSession &session, const std::string &name) {
  ColorCase c;
  c.name = name;
  c.result = session.file(name + ".result");
  c.layer_after = session.file(name + ".after");
  return c;
}

// Binds img, layer, mask, timg, tmpl and tmask (-1 for an absent mask), dumps
// both masks as the plug-in reads them, runs `body`, then dumps the layer.
std::string case_command(GimpSession &session, ColorCase &c, const std::string &body) {
  const HostLayer &l = c.layer, &t = c.templ;
  std::ostringstream s;
  // let* binds in order, so layer can use img, and mask can use layer.
  s << "(let* ((img (pt-image " << l.width << " " << l.height << " " << l.type << "))"
    << " (layer (pt-add-layer img " << l.width << " " << l.height << " " << l.type << " "
    << scheme_string(session.write_bytes(c.name + ".pixels", l.pixels)) << "))"
    << mask_binding(session, c.name, "mask", "layer", l) << " (timg (pt-image " << t.width << " " << t.height
    << " " << t.type << "))"
    << " (tmpl (pt-add-layer timg " << t.width << " " << t.height << " " << t.type << " "
    << scheme_string(session.write_bytes(c.name + ".template", t.pixels)) << "))"
    << mask_binding(session, c.name, "tmask", "tmpl", t) << ")";
  // The dump's name is recorded in the case itself, so a copy of the case has to be taken after
  // this call or core_result would see no mask.
  if (!l.mask.empty()) {
    c.mask_after = session.file(c.name + ".mask");
    s << " (pt-dump mask " << scheme_string(c.mask_after) << ")";
  }
  if (!t.mask.empty()) {
    c.template_mask_after = session.file(c.name + ".tmask");
    s << " (pt-dump tmask " << scheme_string(c.template_mask_after) << ")";
  }
  s << " " << body << " (pt-dump layer " << scheme_string(c.layer_after) << "))";
  return s.str();
}

void add_case(GimpSession &session, ColorCase &c) {
  c.call.method = METHOD_COLOR;
  // "-1" stands for a template not yet chosen here and is replaced by a real one. A case that
  // wants to pass -1 to the plug-in can't go through add_case.
  if (c.call.template_expr == "-1") c.call.template_expr = c.self_template ? "layer" : "tmpl";
  c.command = session.add(case_command(session, c, call_expression(c.result, "img", "layer", c.call)));
}

std::vector<uint8_t> core_result(const ColorCase &c, const FilterSettings &settings,
                                 bool template_weighted = true) {
  const HostLayer &l = c.layer;
  // The core changes the pixels in place, so it works on a copy. With the layer as its own
  // template, the template argument still points to the original bytes.
  std::vector<uint8_t> pixels = l.pixels;
  const std::vector<float> weights = weights_from(c.mask_after, l.width, l.height);
  // A layer that is its own template brings its own mask as the template's.
  const HostLayer &t = c.self_template ? c.layer : c.templ;
  const std::vector<float> template_weights =
      template_weighted ? weights_from(c.self_template ? c.mask_after : c.template_mask_after, t.width, t.height)
                        : std::vector<float>();
  const CoreStatus status = match_pixels_to_template(
      pixels.data(), l.width, l.height, or_null(weights), t.pixels.data(), t.width, t.height,
      or_null(template_weights), bytes_per_pixel(l.type), operation_settings_of(settings), {});
  EXPECT_TRUE(status.ok) << status.message;
  return pixels;
}

// The record bytes as a Scheme vector stored as last values, with the ids
// (below 65536) of the template and, unless `mask_id` is empty, its mask
// patched in at run time; the record holds 0 in their places.
std::string store_record(const FilterSettings &s, const std::string &template_id, const std::string &mask_id) {
  // The record is copied as raw bytes, so its layout in the plug-in and in this test has to be the
  // same.
  std::vector<uint8_t> bytes(sizeof s);
  std::memcpy(bytes.data(), &s, sizeof s);
  std::ostringstream out;
  out << "(let ((rec #(";
  // Without the cast the stream would write each byte as a character instead of a number.
  for (uint8_t b : bytes) out << int(b) << " ";
  // Bytes 12 and 13 are the low half of the little-endian template id: 300 gives 300 mod 256 = 44
  // and 300 / 256 = 1. Bytes 14 and 15 stay as they were in the record.
  out << "))) (vector-set! rec 12 (modulo " << template_id << " 256)) (vector-set! rec 13 (quotient "
      << template_id << " 256))";
  // The mask id starts at byte 16. With an empty mask_id the record keeps its own value there,
  // such as the default -1.
  if (!mask_id.empty())
    out << " (vector-set! rec 16 (modulo " << mask_id << " 256)) (vector-set! rec 17 (quotient " << mask_id
        << " 256))";
  out << " (gimp-procedural-db-set-data \"plug-in-pellisand\" 72 rec))";
  return out.str();
}

// The message is checked in parts because it can contain a drawable id that is known only while
// GIMP runs.
struct FailureCase {
  ColorCase files;
  std::vector<std::string> message_parts;
};

// The cases and the session are static so that one GIMP run serves all the tests.
class ColorHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    // type is GIMP's image type number: 0 is RGB, 1 RGBA, 2 grey and 3 grey with alpha.
    struct Matching {
      const char *name;
      int type;
      bool layer_mask, template_mask, blur;
    };
    const Matching matchings[] = {
        {"rgb", 0, false, false, false},          {"rgb-masks", 0, true, true, false},
        {"rgb-masks-blur", 0, true, true, true},  {"rgba-layer-mask-blur", 1, true, false, true},
        {"rgba-template-mask", 1, false, true, false}, {"rgba-template-mask-blur", 1, false, true, true},
        {"graya-masks-blur", 3, true, true, true},
    };
    uint32_t seed = 1;
    for (const Matching &m : matchings) {
      ColorCase c = named_case(*session, m.name);
      // Each layer gets its own seed, so no two inputs hold the same pattern by construction.
      c.layer = make_layer(23, 17, m.type, m.layer_mask, seed++);
      c.templ = make_layer(31, 12, m.type, m.template_mask, seed++);
      // A template with a narrower spread of levels, so every channel moves.
      for (uint8_t &b : c.templ.pixels) b = static_cast<uint8_t>(40 + b / 2);
      c.call.color_blur = m.blur;
      // The sigmas differ so that swapping the axes would alter the blurred cases.
      c.call.xsigma = 2.5;
      c.call.ysigma = 1.5;
      add_case(*session, c);
      // The copy is taken after add_case has filled in the command and mask names.
      matches.push_back(c);
    }

    self = named_case(*session, "self-template");
    self.layer = make_layer(19, 14, 0, true, 50);
    // case_command builds a template layer in every case, so this one gets a small RGB layer that
    // the call doesn't name.
    self.templ = make_layer(3, 3, 0, false, 51);
    // This has to precede add_case, which reads it to choose "layer" as the template expression.
    self.self_template = true;
    self.call.color_blur = 1;
    add_case(*session, self);

    // Stored settings name the template and, gone stale, a mask of another,
    // larger layer: the template is taken without weights.
    last = named_case(*session, "last-values-stale-template-mask");
    last.layer = make_layer(21, 15, 1, false, 60);
    last.templ = make_layer(17, 11, 1, false, 61);
    last_settings = default_filter_settings();
    last_settings.method = METHOD_COLOR;
    last_settings.color_blur = 1;
    last_settings.color_xsigma = 1.5f;
    last_settings.color_ysigma = 3.0f;
    // store_record patches only two bytes of each id. The default -1 has all four bytes at 255, so
    // without zeroing the upper two would spoil the id.
    last_settings.template_ = last_settings.template_mask = 0;
    {
      PluginCall call;
      // Run mode 2 is GIMP's run with last values, so the settings come from the stored record and
      // not from this call.
      call.run_mode = 2;
      const std::string other = scheme_string(session->write_bytes("other.pixels", pattern_bytes(40 * 30 * 4, 62)));
      const std::string other_mask = scheme_string(session->write_bytes("other.mask", pattern_bytes(40 * 30, 63)));
      // The stale mask belongs to a 40 by 30 layer while the template is 17 by 11. The record is
      // stored inside the let*, where omask has its id, and before the plug-in call that reads it.
      const std::string body = "(let* ((other (pt-add-layer timg 40 30 1 " + other + ")) (omask (pt-add-mask other " +
                               other_mask + "))) " + store_record(last_settings, "tmpl", "omask") + " " +
                               call_expression(last.result, "img", "layer", call) + ")";
      last.command = session->add(case_command(*session, last, body));
    }

    const HostLayer rgb = make_layer(13, 9, 0, false, 70);
    // Queues one failing case. It calls case_command directly instead of add_case, so a template
    // expression of "-1" reaches the plug-in, and `before` can run Scheme ahead of the call.
    auto failure = [&](const std::string &name, const HostLayer &templ, const std::string &template_expr,
                       std::vector<std::string> parts, const std::string &before = "", int run_mode = 1) {
      FailureCase f;
      f.files = named_case(*session, name);
      f.files.layer = rgb;
      f.files.templ = templ;
      f.files.call.template_expr = template_expr;
      f.files.call.method = METHOD_COLOR;
      f.files.call.run_mode = run_mode;
      f.files.command = session->add(
          case_command(*session, f.files, before + call_expression(f.files.result, "img", "layer", f.files.call)));
      f.message_parts = std::move(parts);
      // Copied last, once the command and file names are set.
      failures.push_back(f);
    };
    failure("rgba-template", make_layer(8, 5, 1, false, 71), "tmpl",
            {"the template has 4 channels per pixel but the layer has 3 channels"});
    failure("gray-template", make_layer(8, 5, 2, false, 72), "tmpl",
            {"the template has 1 channel per pixel but the layer has 3 channels"});
    failure("no-template", make_layer(8, 5, 0, false, 73), "-1", {"no template layer was chosen"});
    // The host refuses a call naming a drawable that is gone; stored settings can still name one.
    FilterSettings gone = default_filter_settings();
    gone.method = METHOD_COLOR;
    // Zeroed for the same reason as in the last-values case: the upper id bytes must be 0.
    gone.template_ = 0;
    // The id is stored first and its image deleted afterwards, so the record names a drawable that
    // no longer exists when the plug-in reads it.
    failure("deleted-template", make_layer(8, 5, 0, false, 74), "-1", {"the template ", " does not exist"},
            store_record(gone, "tmpl", "") + " (gimp-image-delete timg) ", 2);
    failure("channel-template", make_layer(8, 5, 0, false, 75), "chan", {"the template ", " is a channel, not a layer"},
            "(define chan (car (gimp-channel-new timg 8 5 \"c\" 50 '(0 0 0)))) (gimp-image-insert-channel timg chan 0 0) ");
    // The template layer is made with a mask here, since tmask would otherwise be bound to -1.
    failure("mask-template", make_layer(8, 5, 0, true, 76), "tmask", {"the template ", " is a layer mask, not a layer"});

    // Nothing has run before this point; the dumps and results exist only once it returns.
    ran = session->run();
  }
  static void TearDownTestSuite() { session.reset(); }

  // A fatal failure in SetUp skips the test body, so no test reads files from a session that
  // didn't run.
  void SetUp() override { ASSERT_TRUE(ran) << session->log(); }

  static void expect_success(const ColorCase &c, const std::vector<uint8_t> &expected) {
    SCOPED_TRACE(c.name);
    // Two levels are checked: first that the Scheme command ran, then the status the plug-in
    // itself returned.
    ASSERT_TRUE(session->outcomes().at(c.command).ok) << session->outcomes().at(c.command).error;
    const CallResult result = GimpSession::read_call_result(c.result);
    ASSERT_EQ(result.status, PDB_SUCCESS) << result.message;
    EXPECT_EQ(result.values, 1);
    // Without this, a plug-in and a core that both did nothing would agree and pass.
    EXPECT_NE(expected, c.layer.pixels) << "the adjustment should change this layer";
    // An empty string from first_difference means that the bytes are equal.
    EXPECT_EQ(first_difference(expected, GimpSession::read_bytes(c.layer_after), c.layer.width,
                               bytes_per_pixel(c.layer.type)),
              "");
  }

  static inline std::unique_ptr<GimpSession> session;
  static inline bool ran = false;
  static inline std::vector<ColorCase> matches;
  static inline ColorCase self, last;
  static inline FilterSettings last_settings;
  static inline std::vector<FailureCase> failures;
};

TEST_F(ColorHost, LayersMatchTemplatesOfAnotherSizeInAnotherImageAsTheCoreDoes) {
  for (const ColorCase &c : matches) expect_success(c, core_result(c, settings_of(c.call)));
}

TEST_F(ColorHost, TheLayerAsItsOwnTemplateIsReadBeforeItChanges) {
  // core_result reads the template from the untouched input, so a plug-in that read it back after
  // writing part of the layer would differ.
  expect_success(self, core_result(self, settings_of(self.call)));
}

TEST_F(ColorHost, LastValuesWithAStaleTemplateMaskUseTheTemplateWithoutWeights) {
  // The settings come from last_settings because the stored record drove this run, not the case's
  // call; false withholds the template's weights.
  expect_success(last, core_result(last, last_settings, false));
}

TEST_F(ColorHost, NoUsableTemplateFailsWithTheReasonAndLeavesTheLayerAlone) {
  for (const FailureCase &f : failures) {
    SCOPED_TRACE(f.files.name);
    // The command itself must succeed even here: the failure is expected in the plug-in's result,
    // not in the script.
    ASSERT_TRUE(session->outcomes().at(f.files.command).ok) << session->outcomes().at(f.files.command).error;
    const CallResult result = GimpSession::read_call_result(f.files.result);
    EXPECT_EQ(result.status, PDB_EXECUTION_ERROR);
    // A failed call returns its status and a message, where a successful one returns the status
    // alone.
    EXPECT_EQ(result.values, 2);
    for (const std::string &part : f.message_parts)
      EXPECT_NE(result.message.find(part), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("the layer is unchanged"), std::string::npos) << result.message;
    // The dump is compared with the input bytes, so the message's claim of an unchanged layer is
    // checked against the layer itself.
    EXPECT_EQ(GimpSession::read_bytes(f.files.layer_after), f.files.layer.pixels);
  }
}

}  // namespace
