// pellisand:highpass as an editable filter in GIMP 3, appended from Python
// (or by plug-in-pellisand with editable on) to layers of 8-bit, 16-bit and
// float precision: the layer's own pixels stay; the filter and every property survive an XCF save and reload;
// merging gives the core's result (float layers bit for bit, 16-bit within
// one unit, 8-bit within one level of the plug-in's bytes); and a GIMP
// without the module keeps the unfiltered pixels of the saved file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "gimp3_session.h"
#include "run/run_operation.h"

namespace {

enum class Component { U8, U16, FLOAT };

struct FilterCase {
  const char *name;
  const char *precision;   // Gimp.Precision member
  const char *image_type;  // Gimp.ImageType member
  int channels;
  Component component;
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

constexpr int WIDTH = 24, HEIGHT = 16;
const char *const PROPERTIES[] = {"method", "xsigma", "ysigma", "degree-x", "degree-y", "nsamples"};

int sample_bytes(Component c) { return c == Component::U8 ? 1 : c == Component::U16 ? 2 : 4; }
size_t sample_count(const FilterCase &c) { return static_cast<size_t>(WIDTH) * HEIGHT * c.channels; }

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
    uint8_t *to = bytes.data() + i * sample_bytes(c.component);
    if (c.component == Component::U8) {
      *to = static_cast<uint8_t>(std::lround(level * 255));
    } else if (c.component == Component::U16) {
      const uint16_t v = static_cast<uint16_t>(std::lround(level * 65535));
      std::memcpy(to, &v, sizeof v);
    } else {
      if (i % 97 == 0) level = i % 2 ? 2.5 : -0.5;
      const float v = static_cast<float>(level);
      std::memcpy(to, &v, sizeof v);
    }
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
  if (c.component == Component::U8) {
    host.layer = make_layer_image(WIDTH, HEIGHT, c.channels);
    std::memcpy(host.layer.bytes.get(), bytes.data(), bytes.size());
  } else {
    host.layer = make_level_image(WIDTH, HEIGHT, c.channels, c.component == Component::FLOAT);
    for (size_t i = 0; i < sample_count(c); ++i)
      host.layer.levels[i] = c.component == Component::U16 ? static_cast<float>(sample<uint16_t>(bytes, i) / 65535.0)
                                                           : sample<float>(bytes, i);
  }
  const CoreStatus status = run_operation(host, settings_of(c));
  EXPECT_TRUE(status.ok && host.written) << status.message;
  if (c.component == Component::U8)
    return std::vector<uint8_t>(host.result.bytes.get(), host.result.bytes.get() + sample_count(c));
  std::vector<uint8_t> out(bytes.size());
  for (size_t i = 0; i < sample_count(c); ++i) {
    const float level = host.result.levels[i];
    if (c.component == Component::U16) {
      const uint16_t v = static_cast<uint16_t>(std::lround(std::min(1.0f, std::max(0.0f, level)) * 65535.0));
      std::memcpy(out.data() + 2 * i, &v, sizeof v);
    } else {
      std::memcpy(out.data() + 4 * i, &level, sizeof level);
    }
  }
  return out;
}

// The largest difference between two dumps, in units of the component.
double largest_difference(const FilterCase &c, const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  double worst = 0;
  for (size_t i = 0; i < sample_count(c); ++i) {
    const double x = c.component == Component::U8    ? a[i]
                     : c.component == Component::U16 ? sample<uint16_t>(a, i)
                                                     : sample<float>(a, i);
    const double y = c.component == Component::U8    ? b[i]
                     : c.component == Component::U16 ? sample<uint16_t>(b, i)
                                                     : sample<float>(b, i);
    worst = std::max(worst, std::abs(x - y));
  }
  return worst;
}

std::string python_number(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

std::string new_layer(const FilterCase &c, const std::string &input) {
  return "img = pt_image(" + std::to_string(WIDTH) + ", " + std::to_string(HEIGHT) + ", Gimp.ImageBaseType." +
         (c.channels < 3 ? "GRAY" : "RGB") + ", Gimp.Precision." + c.precision + ")\n" +
         "layer = pt_add_layer(img, " + std::to_string(WIDTH) + ", " + std::to_string(HEIGHT) +
         ", Gimp.ImageType." + c.image_type + ", " + python_string(input) + ")\n";
}

// plug-in-pellisand on `layer` with the case's settings and editable on;
// `status` and `message` hold what it returned.
std::string call_editable(const FilterCase &c) {
  std::string py = "procedure = Gimp.get_pdb().lookup_procedure('plug-in-pellisand')\n";
  py += "call = procedure.create_config()\n";
  py += "call.set_property('run-mode', Gimp.RunMode.NONINTERACTIVE)\n";
  py += "call.set_property('image', img)\n";
  py += "call.set_core_object_array('drawables', [layer])\n";
  py += "call.set_property('method', " + std::string(std::string(c.method) == "gauss" ? "1" : "2") + ")\n";
  py += "call.set_property('xsigma', " + python_number(c.xsigma) + ")\n";
  py += "call.set_property('ysigma', " + python_number(c.ysigma) + ")\n";
  py += "call.set_property('degree-x', " + std::to_string(c.degree_x) + ")\n";
  py += "call.set_property('degree-y', " + std::to_string(c.degree_y) + ")\n";
  py += "call.set_property('nsamples', " + std::to_string(c.nsamples) + ")\n";
  py += "call.set_property('editable', True)\n";
  py += "result = procedure.run(call)\n";
  py += "status = result.index(0)\n";
  py += "message = result.index(1) if result.length() > 1 and status != Gimp.PDBStatusType.SUCCESS else ''\n";
  return py;
}

// Appends the filter with the case's settings, dumps the layer, saves, reloads,
// writes the reloaded filters' facts, dumps again and merges.
std::string append_save_reload_merge(const FilterCase &c, const std::map<std::string, std::string> &files) {
  const auto path = [&](const char *key) { return python_string(files.at(key)); };
  std::string py = new_layer(c, files.at("input"));
  if (c.through_plugin) {
    py += call_editable(c);
    py += "if status != Gimp.PDBStatusType.SUCCESS:\n    raise RuntimeError(str(message))\n";
  } else {
    py += "f = Gimp.DrawableFilter.new(layer, 'pellisand:highpass', 'Pellisand High-pass')\n";
    py += "config = f.get_config()\n";
    py += "config.set_property('method', '" + std::string(c.method) + "')\n";
    py += "config.set_property('xsigma', " + python_number(c.xsigma) + ")\n";
    py += "config.set_property('ysigma', " + python_number(c.ysigma) + ")\n";
    py += "config.set_property('degree-x', " + std::to_string(c.degree_x) + ")\n";
    py += "config.set_property('degree-y', " + std::to_string(c.degree_y) + ")\n";
    py += "config.set_property('nsamples', " + std::to_string(c.nsamples) + ")\n";
    py += "f.update()\n";
    py += "layer.append_filter(f)\n";
  }
  py += "pt_dump(layer, " + path("appended") + ")\n";
  py += "Gimp.file_save(Gimp.RunMode.NONINTERACTIVE, img, Gio.File.new_for_path(" + path("xcf") + "), None)\n";
  py += "img.delete()\n";
  py += "img = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE, Gio.File.new_for_path(" + path("xcf") + "))\n";
  py += "layer = img.get_layers()[0]\n";
  py += "facts = []\n";
  py += "for g in layer.get_filters():\n";
  py += "    facts.append('filter ' + g.get_operation_name() + ' ' + g.get_name())\n";
  py += "    for p in ('method', 'xsigma', 'ysigma', 'degree-x', 'degree-y', 'nsamples'):\n";
  py += "        facts.append(p + '=' + repr(g.get_config().get_property(p)).strip(\"'\"))\n";
  py += "pt_write(" + path("facts") + ", '\\n'.join(facts) + '\\n')\n";
  py += "pt_dump(layer, " + path("reloaded") + ")\n";
  py += "layer.merge_filters()\n";
  py += "pt_write(" + path("left") + ", str(len(layer.get_filters())))\n";
  py += "pt_dump(layer, " + path("merged") + ")\n";
  py += "img.delete()\n";
  return py;
}

// Without the module, plug-in-pellisand cannot keep the high-pass editable:
// it fails with its reason and leaves the layer as it was.
std::string call_editable_without_module(const FilterCase &c, const std::map<std::string, std::string> &files) {
  std::string py = new_layer(c, files.at("input")) + call_editable(c);
  py += "pt_write(" + python_string(files.at("refusal")) + ", str(int(status)) + '\\n' + str(message))\n";
  py += "pt_dump(layer, " + python_string(files.at("refused")) + ")\n";
  py += "img.delete()\n";
  return py;
}

std::string reload_without_module(const std::map<std::string, std::string> &files) {
  std::string py;
  py += "img = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE, Gio.File.new_for_path(" +
        python_string(files.at("xcf")) + "))\n";
  py += "pt_dump(img.get_layers()[0], " + python_string(files.at("unfiltered")) + ")\n";
  py += "img.delete()\n";
  return py;
}

struct Outcome {
  std::vector<uint8_t> input, expected, appended, reloaded, merged, unfiltered, refused;
  std::string facts, left, refusal;
};

class EditableFilterTest : public testing::TestWithParam<FilterCase> {
 protected:
  static void SetUpTestSuite() {
    Gimp3Session with_module(BatchLanguage::PYTHON), without_module(BatchLanguage::PYTHON);
    with_module.install_gegl_module(PELLISAND_GEGL_MODULE);
    std::map<std::string, std::map<std::string, std::string>> files;
    for (const FilterCase &c : CASES) {
      const std::string n = c.name;
      Outcome &o = outcomes()[n];
      o.input = layer_bytes(c);
      o.expected = plugin_result(c, o.input);
      auto &f = files[n];
      f["input"] = with_module.write_bytes(n + ".input", o.input);
      for (const char *key : {"appended", "facts", "reloaded", "left", "merged"}) f[key] = with_module.file(n + "." + key);
      // The file outlives the first session: the second reads it.
      f["xcf"] = without_module.file(n + ".xcf");
      f["unfiltered"] = without_module.file(n + ".unfiltered");
      with_module.add(append_save_reload_merge(c, f));
      without_module.add(reload_without_module(f));
      if (c.through_plugin) {
        f["refusal"] = without_module.file(n + ".refusal");
        f["refused"] = without_module.file(n + ".refused");
        without_module.add(call_editable_without_module(c, f));
      }
    }
    ASSERT_TRUE(with_module.run()) << with_module.log();
    ASSERT_TRUE(without_module.run()) << without_module.log();
    for (const FilterCase &c : CASES) {
      Outcome &o = outcomes()[c.name];
      auto &f = files[c.name];
      o.appended = Gimp3Session::read_bytes(f["appended"]);
      o.reloaded = Gimp3Session::read_bytes(f["reloaded"]);
      o.merged = Gimp3Session::read_bytes(f["merged"]);
      o.unfiltered = Gimp3Session::read_bytes(f["unfiltered"]);
      if (c.through_plugin) {
        o.refused = Gimp3Session::read_bytes(f["refused"]);
        o.refusal = Gimp3Session::read_text(f["refusal"]);
      }
      o.facts = Gimp3Session::read_text(f["facts"]);
      o.left = Gimp3Session::read_text(f["left"]);
    }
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
  std::istringstream lines(outcomes()[c.name].facts);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "filter pellisand:highpass Pellisand High-pass");
  std::map<std::string, std::string> values;
  while (std::getline(lines, line)) values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  ASSERT_EQ(values.size(), std::size(PROPERTIES)) << outcomes()[c.name].facts;
  EXPECT_EQ(values["method"], c.method);
  EXPECT_EQ(std::stod(values["xsigma"]), c.xsigma);
  EXPECT_EQ(std::stod(values["ysigma"]), c.ysigma);
  EXPECT_EQ(values["degree-x"], std::to_string(c.degree_x));
  EXPECT_EQ(values["degree-y"], std::to_string(c.degree_y));
  EXPECT_EQ(values["nsamples"], std::to_string(c.nsamples));
}

TEST_P(EditableFilterTest, MergingGivesThePluginsResult) {
  const FilterCase &c = GetParam();
  const Outcome &o = outcomes()[c.name];
  EXPECT_EQ(o.left, "0");
  ASSERT_EQ(o.merged.size(), o.expected.size());
  ASSERT_NE(o.expected, o.input) << "the case must change the layer";
  if (c.component == Component::FLOAT)
    EXPECT_EQ(o.merged, o.expected) << "largest difference " << largest_difference(c, o.merged, o.expected);
  else
    EXPECT_LE(largest_difference(c, o.merged, o.expected), 1.0);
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
