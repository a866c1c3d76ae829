// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand:highpass as an editable filter in GIMP 3, appended from Python
// (or by plug-in-pellisand with editable on) to layers of 8-bit, 16-bit and
// float precision: the layer's own pixels stay; the filter and every property survive an XCF save and reload;
// merging gives the core's result (float layers bit for bit, 16-bit within
// one unit, 8-bit within one level of the plug-in's bytes); and a GIMP
// without the module keeps the unfiltered pixels of the saved file.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "editable_filter_harness.h"
#include "run/run_operation.h"

namespace {

struct FilterCase : EditableLayer {
  const char *method;  // the property's nick
  double xsigma, ysigma;
  int degree_x, degree_y, nsamples;
  bool through_plugin = false;  // plug-in-pellisand with editable on appends it
};

void PrintTo(const FilterCase &c, std::ostream *out) { *out << c.name; }

const FilterCase CASES[] = {
    {"u8_rgb_gauss", "U8_NON_LINEAR", "RGB_IMAGE", 3, Component::U8, "gauss", 3, 5, 3, 3, 10000},
    {"u8_graya_polynome", "U8_NON_LINEAR", "GRAYA_IMAGE", 2, Component::U8, "polynome", 16, 16, 2, 3, 400},
    {"u16_rgb_polynome", "U16_NON_LINEAR", "RGB_IMAGE", 3, Component::U16, "polynome", 8, 12.5, 3, 1, 600},
    {"u16_linear_gray_gauss", "U16_LINEAR", "GRAY_IMAGE", 1, Component::U16, "gauss", 2, 2, 3, 3, 10000},
    {"float_linear_rgb_gauss", "FLOAT_LINEAR", "RGB_IMAGE", 3, Component::FLOAT, "gauss", 2.5, 4, 3, 3, 10000},
    {"float_linear_rgb_polynome", "FLOAT_LINEAR", "RGB_IMAGE", 3, Component::FLOAT, "polynome", 32, 32, 4, 4,
     1000},
    {"float_linear_gray_polynome", "FLOAT_LINEAR", "GRAY_IMAGE", 1, Component::FLOAT, "polynome", 6, 3, 1, 2, 300},
    {"u8_rgb_gauss_through_plugin", "U8_NON_LINEAR", "RGB_IMAGE", 3, Component::U8, "gauss", 4, 2, 3, 3, 10000,
     true},
    {"float_linear_rgb_polynome_through_plugin", "FLOAT_LINEAR", "RGB_IMAGE", 3, Component::FLOAT, "polynome", 16,
     24, 2, 2, 700, true},
};

constexpr int WIDTH = LAYER_WIDTH;
const char *const PROPERTIES[] = {"method", "xsigma", "ysigma", "degree-x", "degree-y", "nsamples"};

// Uneven lighting over pseudo-random grain; float layers also hold HDR
// samples, which the filter must keep as the plug-in does.
std::vector<uint8_t> layer_bytes(const FilterCase &c) {
  std::vector<uint8_t> bytes(sample_count(c) * sample_bytes(c.component));
  uint32_t state = 2463534242u;
  for (size_t i = 0; i < sample_count(c); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const size_t pixel = i / c.channels;
    double level = 0.15 + 0.5 * (pixel % WIDTH) / WIDTH + 0.15 * (state % 1000) / 1000.0;
    if (c.component == Component::FLOAT && i % 97 == 0) level = i % 2 ? 2.5 : -0.5;
    put_level(c.component, level, bytes.data() + i * sample_bytes(c.component));
  }
  return bytes;
}

OperationSettings settings_of(const FilterCase &c) {
  OperationSettings s = default_operation_settings();
  s.method = std::string(c.method) == "gauss" ? METHOD_GAUSS : METHOD_POLYNOME;
  s.hp_xsigma = static_cast<float>(c.xsigma);
  s.hp_ysigma = static_cast<float>(c.ysigma);
  s.degree_x = static_cast<uint32_t>(c.degree_x);
  s.degree_y = static_cast<uint32_t>(c.degree_y);
  s.nsamples = static_cast<uint32_t>(c.nsamples);
  return s;
}

// What the plug-in writes into a layer of these bytes, in the layer's format.
std::vector<uint8_t> plugin_result(const FilterCase &c, const std::vector<uint8_t> &bytes) {
  MemoryLayerHost host;
  host.layer = image_of(c, bytes);
  const CoreStatus status = run_operation(host, settings_of(c));
  EXPECT_TRUE(status.ok && host.written) << status.message;
  return bytes_of(c, host.result);
}

// Python lines giving `object` the case's high-pass settings, `method` being
// how that object names the method.
std::string set_highpass(const FilterCase &c, const char *object, const std::string &method) {
  const std::string set = std::string(object) + ".set_property(";
  std::string py = set + "'method', " + method + ")\n";
  py += set + "'xsigma', " + python_number(c.xsigma) + ")\n";
  py += set + "'ysigma', " + python_number(c.ysigma) + ")\n";
  py += set + "'degree-x', " + std::to_string(c.degree_x) + ")\n";
  py += set + "'degree-y', " + std::to_string(c.degree_y) + ")\n";
  py += set + "'nsamples', " + std::to_string(c.nsamples) + ")\n";
  return py;
}

// plug-in-pellisand on `layer` with the case's settings and editable on;
// `status` and `message` hold what it returned.
std::string call_editable(const FilterCase &c) {
  return editable_call(set_highpass(c, "call", std::string(c.method) == "gauss" ? "1" : "2"));
}

const char *const FIRST_LAYER = "img.get_layers()[0]";

// Appends the filter with the case's settings, dumps the layer, saves, reloads,
// writes the reloaded filters' facts, dumps again and merges.
std::string append_save_reload_merge(const FilterCase &c, const Files &files) {
  std::string py = new_layer(c, files.at("input"));
  if (c.through_plugin) {
    py += call_editable(c);
    py += require_success();
  } else {
    py += "f = Gimp.DrawableFilter.new(layer, 'pellisand:highpass', 'Pellisand Highpass')\n";
    py += "config = f.get_config()\n";
    py += set_highpass(c, "config", "'" + std::string(c.method) + "'");
    py += "f.update()\n";
    py += "layer.append_filter(f)\n";
  }
  py += save_and_reload(files, FIRST_LAYER);
  py += "facts = []\n";
  py += "for g in layer.get_filters():\n";
  py += "    facts.append('filter ' + g.get_operation_name() + ' ' + g.get_name())\n";
  py += "    for p in ('method', 'xsigma', 'ysigma', 'degree-x', 'degree-y', 'nsamples'):\n";
  py += "        facts.append(p + '=' + repr(g.get_config().get_property(p)).strip(\"'\"))\n";
  py += "pt_write(" + python_string(files.at("facts")) + ", '\\n'.join(facts) + '\\n')\n";
  py += merge_and_dump(files);
  return py;
}

// Without the module, plug-in-pellisand cannot keep the high-pass editable:
// it fails with its reason and leaves the layer as it was.
std::string call_editable_without_module(const FilterCase &c, const Files &files) {
  std::string py = new_layer(c, files.at("input")) + call_editable(c);
  py += "pt_write(" + python_string(files.at("refusal")) + ", str(int(status)) + '\\n' + str(message))\n";
  py += "pt_dump(layer, " + python_string(files.at("refused")) + ")\n";
  py += "img.delete()\n";
  return py;
}

struct Outcome : EditableOutcome {
  std::vector<uint8_t> expected;
};

class EditableFilterTest : public testing::TestWithParam<FilterCase> {
 protected:
  static void SetUpTestSuite() {
    EditableSessions sessions;
    std::map<std::string, Files> files;
    for (const FilterCase &c : CASES) {
      const std::string n = c.name;
      Outcome &o = outcomes()[n];
      o.input = layer_bytes(c);
      o.expected = plugin_result(c, o.input);
      Files &f = files[n] = sessions.files(n, o.input);
      sessions.with_module.add(append_save_reload_merge(c, f));
      sessions.without_module.add(reload_without_module(f, FIRST_LAYER));
      if (c.through_plugin) {
        f["refusal"] = sessions.without_module.file(n + ".refusal");
        f["refused"] = sessions.without_module.file(n + ".refused");
        sessions.without_module.add(call_editable_without_module(c, f));
      }
    }
    ASSERT_TRUE(sessions.with_module.run()) << sessions.with_module.log();
    ASSERT_TRUE(sessions.without_module.run()) << sessions.without_module.log();
    for (const FilterCase &c : CASES) read_outcome(files[c.name], &outcomes()[c.name]);
  }
  static std::map<std::string, Outcome> &outcomes() {
    static std::map<std::string, Outcome> o;
    return o;
  }
};

TEST_P(EditableFilterTest, KeepsTheLayersOwnPixels) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.appended, o.input) << "after appending";
  EXPECT_EQ(o.reloaded, o.input) << "after the XCF's reload";
}

TEST_P(EditableFilterTest, TheFilterAndEveryPropertySurviveTheXcf) {
  const FilterCase &c = GetParam();
  FilterFacts facts = parse_facts(outcomes()[c.name].facts);
  std::map<std::string, std::string> &values = facts.values;
  // The plug-in names the filter by the method that ran; Python as it chose.
  const std::string method = std::string(c.method) == "gauss" ? " (Gauss)" : " (Polynome)";
  EXPECT_EQ(facts.filter, "filter pellisand:highpass Pellisand Highpass" + (c.through_plugin ? method : ""));
  ASSERT_EQ(values.size(), std::size(PROPERTIES)) << outcomes()[c.name].facts;
  EXPECT_EQ(values["method"], c.method);
  EXPECT_EQ(std::stod(values["xsigma"]), c.xsigma);
  EXPECT_EQ(std::stod(values["ysigma"]), c.ysigma);
  EXPECT_EQ(values["degree-x"], std::to_string(c.degree_x));
  EXPECT_EQ(values["degree-y"], std::to_string(c.degree_y));
  EXPECT_EQ(values["nsamples"], std::to_string(c.nsamples));
}

TEST_P(EditableFilterTest, MergingGivesThePluginsResult) {
  const Outcome &o = outcomes()[GetParam().name];
  expect_merge_gives(GetParam(), o, o.expected);
}

TEST_P(EditableFilterTest, WithoutTheModuleTheSavedPixelsStay) {
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.unfiltered, o.input);
}

TEST_P(EditableFilterTest, WithoutTheModuleThePluginCannotKeepItEditable) {
  if (!GetParam().through_plugin) GTEST_SKIP() << "appended from Python";
  const Outcome &o = outcomes()[GetParam().name];
  EXPECT_EQ(o.refused, o.input);
  EXPECT_EQ(o.refusal.substr(0, 2), "0\n") << o.refusal;  // GIMP_PDB_EXECUTION_ERROR
  EXPECT_NE(o.refusal.find("install Pellisand's GEGL module"), std::string::npos) << o.refusal;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditableFilterTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<FilterCase> &info) { return info.param.name; });

}  // namespace
