// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment as an editable filter in GIMP 3: plug-in-pellisand
// with editable on, called from Python on layers of 8-bit, 16-bit and float
// precision with a template (masked, blurred) of the same image, appends
// pellisand:color-match. The layer's own pixels stay; the filter and its
// properties, the template's histograms exactly as the core measures them,
// survive an XCF save and reload; merging gives the core's colour adjustment
// (float layers bit for bit, integer ones within one unit). A template of
// another channel count is refused, and a GIMP without the module keeps
// the unfiltered pixels of the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "core/planes/channel_conversion.h"
#include "editable_filter_harness.h"
#include "hosts/gegl/histogram_text.h"
#include "hosts/gegl/template_histograms.h"
#include "run/run_operation.h"
#include "stored_mask.h"

namespace {

struct MatchCase : EditableLayer {
  bool template_mask;
  bool blur;
  double xsigma, ysigma;  // a non-interactive call's, which the colour blur takes
};

void PrintTo(const MatchCase &c, std::ostream *out) { *out << c.name; }

const MatchCase CASES[] = {
    {"u8_rgb_masked_template", "U8_NON_LINEAR", "RGB_IMAGE", 3, Component::U8, true, false, 2, 2},
    {"u8_graya_blurred", "U8_NON_LINEAR", "GRAYA_IMAGE", 2, Component::U8, false, true, 1.5, 2.5},
    {"u16_rgb_blurred", "U16_NON_LINEAR", "RGB_IMAGE", 3, Component::U16, false, true, 2, 2},
    {"u16_linear_gray", "U16_LINEAR", "GRAY_IMAGE", 1, Component::U16, false, false, 2, 2},
    {"float_linear_rgb_masked_blurred", "FLOAT_LINEAR", "RGB_IMAGE", 3, Component::FLOAT, true, true, 3, 1.5},
    {"float_linear_gray", "FLOAT_LINEAR", "GRAY_IMAGE", 1, Component::FLOAT, false, false, 2, 2},
    {"float_linear_rgba_masked", "FLOAT_LINEAR", "RGBA_IMAGE", 4, Component::FLOAT, true, false, 2, 2},
};

constexpr int WIDTH = LAYER_WIDTH, HEIGHT = LAYER_HEIGHT;

// A ramp bent per channel over pseudo-random grain, so that matching moves
// every channel; float layers also hold HDR samples.
std::vector<uint8_t> layer_bytes(const MatchCase &c, double bend, uint32_t state) {
  std::vector<uint8_t> bytes(sample_count(c) * sample_bytes(c.component));
  for (size_t i = 0; i < sample_count(c); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const size_t pixel = i / c.channels;
    const double x = static_cast<double>(pixel % WIDTH) / WIDTH;
    double level = 0.1 + 0.7 * std::pow(x, bend + 0.3 * (i % c.channels)) + 0.15 * (state % 1000) / 1000.0;
    if (c.component == Component::FLOAT && i % 89 == 0) level = i % 2 ? 2.25 : -0.25;
    put_level(c.component, level, bytes.data() + i * sample_bytes(c.component));
  }
  return bytes;
}

// A mask as GIMP stores it in the image's precision: linear bytes, or
// floats in 1/64 steps; none for 16-bit images, whose weights the test
// would compute apart from babl.
std::vector<uint8_t> mask_bytes(const MatchCase &c) {
  if (c.component == Component::U16) return std::vector<uint8_t>();
  const size_t n = static_cast<size_t>(WIDTH) * HEIGHT;
  std::vector<uint8_t> bytes(n * sample_bytes(c.component));
  for (size_t i = 0; i < n; ++i) {
    const int step = static_cast<int>(i * 29 % 80);  // above 64: no weight
    if (c.component == Component::U8) {
      bytes[i] = static_cast<uint8_t>(step > 64 ? 0 : std::min(255, step * 4));
    } else {
      const float w = step > 64 ? 0.0f : step / 64.0f;
      std::memcpy(bytes.data() + 4 * i, &w, sizeof w);
    }
  }
  return bytes;
}

std::vector<float> weights_of(const MatchCase &c, const std::vector<uint8_t> &bytes) {
  std::vector<float> weights(static_cast<size_t>(WIDTH) * HEIGHT);
  if (c.component == Component::U8)
    read_channel(HEIGHT, weights.data(), WIDTH, perceptual_mask_bytes(bytes).data(), WIDTH, 1, 0);
  else
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = sample<float>(bytes, i);
  return weights;
}

OperationSettings settings_of(const MatchCase &c) {
  OperationSettings s = default_operation_settings();
  s.method = METHOD_COLOR;
  s.color_blur = c.blur;
  s.color_xsigma = s.hp_xsigma = static_cast<float>(c.xsigma);
  s.color_ysigma = s.hp_ysigma = static_cast<float>(c.ysigma);
  return s;
}

struct Expected {
  std::vector<uint8_t> pixels;  // the plug-in's result, in the layer's format
  std::string histograms;       // the text the filter must carry
};

// What the plug-in writes into the layer with this template, and what it
// measures of the template.
Expected expected_of(const MatchCase &c, const std::vector<uint8_t> &layer, const std::vector<uint8_t> &templ,
                     const std::vector<uint8_t> &mask) {
  MemoryLayerHost host;
  host.layer = image_of(c, layer);
  host.template_problem.clear();
  // The host hands the template over to each read: once for the measure,
  // once for the run, as the plug-in reads it for each.
  const auto give_template = [&] {
    host.template_image = image_of(c, templ);
    if (c.template_mask) host.template_mask = weights_of(c, mask);
  };
  give_template();
  Expected e;
  ChannelHistograms histograms;
  int channels = 0;
  EXPECT_TRUE(measure_template_histograms(host, settings_of(c), &histograms, &channels).ok);
  e.histograms = histograms_to_text(histograms);
  give_template();
  const CoreStatus status = run_operation(host, settings_of(c));
  EXPECT_TRUE(status.ok && host.written) << status.message;
  e.pixels = bytes_of(c, host.result);
  return e;
}

// An image with the layer ("subject") and, above it, the template of
// `template_type` (filled when of the layer's type), masked where the case says.
std::string new_image(const MatchCase &c, const Files &f, const char *template_type) {
  const std::string size = std::to_string(WIDTH) + ", " + std::to_string(HEIGHT);
  std::string py = new_layer(c, f.at("input"));
  py += "layer.set_name('subject')\n";
  if (template_type == std::string(c.image_type)) {
    py += "templ = pt_add_layer(img, " + size + ", Gimp.ImageType." + template_type + ", " +
          python_string(f.at("template")) + ")\n";
    py += "templ.set_name('sandstone')\n";
  } else {  // left as new: refused before its pixels count
    py += "templ = Gimp.Layer.new(img, 'template', " + size + ", Gimp.ImageType." + template_type +
          ", 100, Gimp.LayerMode.NORMAL)\n";
    py += "img.insert_layer(templ, None, 0)\n";
  }
  if (c.template_mask) {
    py += "mask = templ.create_mask(Gimp.AddMaskType.WHITE)\n";
    py += "templ.add_mask(mask)\n";
    py += "pt_call('pellisand-test-fill', drawable=mask, file=" + python_string(f.at("mask")) + ")\n";
  }
  return py;
}

// plug-in-pellisand's colour adjustment with editable on; `status` and
// `message` hold what it returned.
std::string call_editable(const MatchCase &c) {
  std::string py = "call.set_property('method', 0)\n";
  py += "call.set_property('template', templ)\n";
  py += std::string("call.set_property('color-blur', ") + (c.blur ? "True" : "False") + ")\n";
  py += "call.set_property('xsigma', " + python_number(c.xsigma) + ")\n";
  py += "call.set_property('ysigma', " + python_number(c.ysigma) + ")\n";
  return editable_call(py);
}

const char *const SUBJECT = "img.get_layer_by_name('subject')";

std::string append_save_reload_merge(const MatchCase &c, const Files &f) {
  const auto path = [&](const char *key) { return python_string(f.at(key)); };
  std::string py = new_image(c, f, c.image_type) + call_editable(c) + require_success();
  py += save_and_reload(f, SUBJECT);
  py += "facts = []\n";
  py += "for g in layer.get_filters():\n";
  py += "    facts.append('filter ' + g.get_operation_name() + ' ' + g.get_name())\n";
  py += "    for p in ('color-blur', 'color-xsigma', 'color-ysigma', 'template-warning'):\n";
  py += "        facts.append(p + '=' + repr(g.get_config().get_property(p)))\n";
  py += "    pt_write(" + path("histograms") + ", g.get_config().get_property('template-histograms'))\n";
  py += "pt_write(" + path("facts") + ", '\\n'.join(facts) + '\\n')\n";
  py += merge_and_dump(f);
  return py;
}

// A template with alpha for a layer without (or the other way round).
std::string call_with_other_channel_count(const MatchCase &c, const Files &f) {
  const std::string other = c.channels % 2 ? std::string(c.image_type).replace(c.channels < 3 ? 4 : 3, 0, "A")
                                           : std::string(c.image_type).erase(c.channels < 3 ? 4 : 3, 1);
  std::string py = new_image(c, f, other.c_str()) + call_editable(c);
  py += "pt_write(" + python_string(f.at("refusal")) + ", str(int(status)) + '\\n' + str(message) + '\\n' + "
        "str(len(layer.get_filters())))\n";
  py += "pt_dump(layer, " + python_string(f.at("refused")) + ")\n";
  py += "img.delete()\n";
  return py;
}

struct Outcome : EditableOutcome {
  Expected expected;
  std::string histograms;
};

class EditableColorMatchTest : public testing::TestWithParam<MatchCase> {
 protected:
  static void SetUpTestSuite() {
    EditableSessions sessions;
    Gimp3Session &with_module = sessions.with_module, &without_module = sessions.without_module;
    std::map<std::string, Files> files;
    uint32_t seed = 2463534242u;
    for (const MatchCase &c : CASES) {
      const std::string n = c.name;
      Outcome &o = outcomes()[n];
      o.input = layer_bytes(c, 0.6, seed++);
      const std::vector<uint8_t> templ = layer_bytes(c, 2.2, seed++), mask = mask_bytes(c);
      o.expected = expected_of(c, o.input, templ, mask);
      Files &f = files[n] = sessions.files(n, o.input, {"histograms", "refusal", "refused"});
      f["template"] = with_module.write_bytes(n + ".template", templ);
      f["mask"] = with_module.write_bytes(n + ".mask", mask);
      with_module.add(append_save_reload_merge(c, f));
      with_module.add(call_with_other_channel_count(c, f));
      without_module.add(reload_without_module(f, SUBJECT));
    }
    ASSERT_TRUE(with_module.run()) << with_module.log();
    ASSERT_TRUE(without_module.run()) << without_module.log();
    for (const MatchCase &c : CASES) {
      Outcome &o = outcomes()[c.name];
      read_outcome(files[c.name], &o);
      o.histograms = Gimp3Session::read_text(files[c.name]["histograms"]);
    }
  }
  static std::map<std::string, Outcome> &outcomes() {
    static std::map<std::string, Outcome> o;
    return o;
  }
};

TEST_P(EditableColorMatchTest, KeepsTheLayersOwnPixels) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.appended, o.input) << "after appending";
  EXPECT_EQ(o.reloaded, o.input) << "after the XCF's reload";
}

TEST_P(EditableColorMatchTest, TheFilterAndItsPropertiesSurviveTheXcf) {
  const MatchCase &c = GetParam();
  const Outcome &o = outcomes()[c.name];
  FilterFacts facts = parse_facts(o.facts);
  std::map<std::string, std::string> &values = facts.values;
  // Named after its template, and with the histograms measured no warning left to show.
  EXPECT_EQ(facts.filter, "filter pellisand:color-match Pellisand Adjust color (template: sandstone)");
  ASSERT_EQ(values.size(), 4u) << o.facts;
  EXPECT_EQ(values["template-warning"], "''");
  EXPECT_EQ(values["color-blur"], c.blur ? "True" : "False");
  EXPECT_EQ(std::stod(values["color-xsigma"]), c.xsigma);
  EXPECT_EQ(std::stod(values["color-ysigma"]), c.ysigma);
  ChannelHistograms carried;
  ASSERT_TRUE(histograms_from_text(o.histograms, &carried)) << o.histograms.substr(0, 40);
  EXPECT_EQ(carried.bins.size(), static_cast<size_t>(c.channels));
  // The test's own 16-bit levels may differ from babl's in the last bit.
  if (c.component != Component::U16) {
    EXPECT_EQ(o.histograms, o.expected.histograms) << "the template's histograms as the core measures them";
  }
}

TEST_P(EditableColorMatchTest, MergingGivesThePluginsResult) {
  const Outcome &o = outcomes()[GetParam().name];
  expect_merge_gives(GetParam(), o, o.expected.pixels);
}

TEST_P(EditableColorMatchTest, ATemplateOfAnotherChannelCountIsRefused) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.refused, o.input);
  EXPECT_EQ(o.refusal.substr(0, 2), "0\n") << o.refusal;  // GIMP_PDB_EXECUTION_ERROR
  EXPECT_NE(o.refusal.find("they must have as many; the layer is unchanged\n0"), std::string::npos) << o.refusal;
}

TEST_P(EditableColorMatchTest, WithoutTheModuleTheSavedPixelsStay) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.unfiltered, o.input);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditableColorMatchTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<MatchCase> &info) { return info.param.name; });

}  // namespace
