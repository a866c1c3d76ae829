// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand:color-match in GEGL, given the template's histograms as the
// GIMP 3 plug-in measures them, gives the core's colour adjustment of the
// layer read in the same format: float levels bit for bit, 8-bit layers
// within one level of the plug-in's byte path. Any part of the output is
// that part of the whole result, other histograms are computed afresh, and
// without readable histograms the layer passes unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "gegl_with_module.h"
#include "hosts/gegl/color_match_operation.h"
#include "hosts/gegl/histogram_text.h"
#include "hosts/gegl/template_histograms.h"
#include "run/run_operation.h"

namespace {

constexpr int WIDTH = 37, HEIGHT = 23;
constexpr int TEMPLATE_WIDTH = 29, TEMPLATE_HEIGHT = 31;

struct MatchCase {
  const char *name;
  const char *format;           // the layer's
  const char *template_format;  // the template's, of as many channels
  bool template_mask;
  bool blur;
  double xsigma, ysigma;
  bool hdr;  // levels beyond 0..1 in the float inputs
};

void PrintTo(const MatchCase &c, std::ostream *out) { *out << c.name; }

const MatchCase CASES[] = {
    {"u8_rgb_masked_template", "R'G'B' u8", "R'G'B' u8", true, false, 2, 2, false},
    {"u8_graya_blurred", "Y'A u8", "Y'A u8", false, true, 1.5, 3, false},
    {"u16_rgba_float_template", "R'G'B'A u16", "R'G'B'A float", true, false, 2, 2, true},
    {"u16_linear_gray_u8_template_blurred", "Y u16", "Y u8", false, true, 2.5, 0.5, false},
    {"float_linear_rgb_u16_masked_template", "RGB float", "R'G'B' u16", true, false, 2, 2, true},
    {"float_linear_rgb_blurred_masked", "RGB float", "RGB float", true, true, 3, 1.25, true},
    {"float_perceptual_gray_u8_template", "Y' float", "Y' u8", false, false, 2, 2, true},
    {"half_rgb_float_template_blurred", "RGB half", "RGB float", false, true, 2, 2, true},
};

// A ramp over a texture, its levels set apart per channel by `phase`, with
// HDR corners where asked.
std::vector<float> levels_of(const char *format, int width, int height, double phase, bool hdr) {
  const int n = channels(format);
  std::vector<float> levels(static_cast<size_t>(width) * height * n);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < n; ++k) {
        double v = 0.1 + 0.45 * x / width + 0.3 * std::pow(static_cast<double>(y) / height, 1.0 + phase + k * 0.4) +
                   0.1 * std::sin(x * 1.3 + y * (0.7 + phase) + k);
        if (hdr && is_float(format) && x < 3 && y < 2) v = k % 2 ? 2.75 : -0.5;
        levels[(static_cast<size_t>(y) * width + x) * n + k] = static_cast<float>(v);
      }
  return levels;
}

GeglBuffer *buffer_of(const char *format, int width, int height, double phase, bool hdr) {
  const GeglRectangle extent{0, 0, width, height};
  GeglBuffer *buffer = gegl_buffer_new(&extent, babl_format(format));
  const std::vector<float> levels = levels_of(format, width, height, phase, hdr);
  gegl_buffer_set(buffer, &extent, 0, float_format(format), levels.data(), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

// Weights in whole 8-bit steps, as a mask of an 8-bit image gives them, some 0.
std::vector<float> template_mask() {
  std::vector<float> mask(static_cast<size_t>(TEMPLATE_WIDTH) * TEMPLATE_HEIGHT);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>((i * 37 % 300 > 255 ? 0 : i * 37 % 256) / 255.0);
  return mask;
}

OperationSettings settings_of(const MatchCase &c) {
  OperationSettings s = default_operation_settings();
  s.method = METHOD_COLOR;
  s.color_blur = c.blur;
  s.color_xsigma = static_cast<float>(c.xsigma);
  s.color_ysigma = static_cast<float>(c.ysigma);
  return s;
}

struct Inputs {
  GeglBuffer *layer, *templ;
  explicit Inputs(const MatchCase &c, double template_phase = 0.6)
      : layer(buffer_of(c.format, WIDTH, HEIGHT, 0.0, c.hdr)),
        templ(buffer_of(c.template_format, TEMPLATE_WIDTH, TEMPLATE_HEIGHT, template_phase, c.hdr)) {}
  ~Inputs() {
    g_object_unref(layer);
    g_object_unref(templ);
  }
};

void fill_plugin_host(const MatchCase &c, const Inputs &inputs, MemoryLayerHost *host) {
  host->layer = image_of(inputs.layer, c.format);
  host->template_image = image_of(inputs.templ, c.template_format);
  host->template_problem.clear();
  if (c.template_mask) host->template_mask = template_mask();
}

// What GIMP 3's plug-in writes into the layer with this template.
LayerImage plugin_result(const MatchCase &c, const Inputs &inputs) {
  MemoryLayerHost host;
  fill_plugin_host(c, inputs, &host);
  const CoreStatus status = run_operation(host, settings_of(c));
  EXPECT_TRUE(status.ok && host.written) << status.message;
  return std::move(host.result);
}

// What the plug-in stores in the filter it attaches.
std::string measured_text(const MatchCase &c, const Inputs &inputs) {
  MemoryLayerHost host;
  fill_plugin_host(c, inputs, &host);
  ChannelHistograms histograms;
  int template_channels = 0;
  const CoreStatus status = measure_template_histograms(host, settings_of(c), &histograms, &template_channels);
  EXPECT_TRUE(status.ok) << status.message;
  EXPECT_EQ(template_channels, channels(c.template_format));
  return histograms_to_text(histograms);
}

void build(Graph *graph, const MatchCase &c, GeglBuffer *layer, const std::string &histograms) {
  GeglNode *source = gegl_node_new_child(graph->root, "operation", "gegl:buffer-source", "buffer", layer, nullptr);
  graph->operation =
      gegl_node_new_child(graph->root, "operation", "pellisand:color-match", "template-histograms",
                          histograms.c_str(), "color-blur", c.blur ? TRUE : FALSE, "color-xsigma", c.xsigma,
                          "color-ysigma", c.ysigma, nullptr);
  gegl_node_link(source, graph->operation);
}

class ColorMatchOperation : public ::testing::TestWithParam<MatchCase> {
 protected:
  static void SetUpTestSuite() { start_gegl_with_module(); }
};

TEST_P(ColorMatchOperation, GivesThePluginsResultForTheLayer) {
  const MatchCase &c = GetParam();
  const Inputs inputs(c);
  const LayerImage expected = plugin_result(c, inputs);
  Graph graph;
  build(&graph, c, inputs.layer, measured_text(c, inputs));
  expect_plugin_result(graph.operation, c.format, expected);
  const LayerImage input = image_of(inputs.layer, c.format);
  if (is_u8(c.format))
    EXPECT_FALSE(std::equal(input.bytes.get(), input.bytes.get() + input.sample_count(), expected.bytes.get()));
  else
    EXPECT_FALSE(std::equal(input.levels.get(), input.levels.get() + input.sample_count(), expected.levels.get()));
}

TEST_P(ColorMatchOperation, AnyPartIsThatPartOfTheWholeResult) {
  const MatchCase &c = GetParam();
  const Inputs inputs(c);
  const std::string text = measured_text(c, inputs);
  Graph whole_graph, part_graph;
  build(&whole_graph, c, inputs.layer, text);
  build(&part_graph, c, inputs.layer, text);
  expect_part_of_whole(part_graph.operation, whole_graph.operation, c.format, WIDTH, HEIGHT);
}

TEST_P(ColorMatchOperation, OtherHistogramsAreComputedAfresh) {
  const MatchCase &c = GetParam();
  const Inputs inputs(c), other(c, 2.5);
  Graph graph;
  build(&graph, c, inputs.layer, measured_text(c, inputs));
  const GeglRectangle whole{0, 0, WIDTH, HEIGHT};
  const std::vector<float> before = blit<float>(graph.operation, whole, float_format(c.format));
  gegl_node_set(graph.operation, "template-histograms", measured_text(c, other).c_str(), nullptr);
  // The other template's histograms on the same layer.
  MemoryLayerHost host;
  fill_plugin_host(c, other, &host);
  host.layer = image_of(inputs.layer, c.format);
  ASSERT_TRUE(run_operation(host, settings_of(c)).ok);
  expect_plugin_result(graph.operation, c.format, host.result);
  EXPECT_NE(before, blit<float>(graph.operation, whole, float_format(c.format)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorMatchOperation, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<MatchCase> &info) { return info.param.name; });

// Without histograms it can use, the filter changes nothing: an editable
// filter cannot fail, and GIMP shows the layer as it is.
TEST(ColorMatchOperationWithoutHistograms, PassesTheLayerUnchanged) {
  start_gegl_with_module();
  const MatchCase &c = CASES[5];
  const Inputs inputs(c);
  const std::string measured = measured_text(c, inputs);
  // None, another version, too few bytes, another channel count.
  std::string other_count = measured;
  other_count[23] = '4';
  for (const std::string &text : {std::string(), std::string("pellisand-histograms-2") + measured.substr(22),
                                  measured.substr(0, measured.size() - 8), other_count}) {
    SCOPED_TRACE(text.substr(0, 30));
    Graph graph;
    build(&graph, c, inputs.layer, text);
    const GeglRectangle whole{0, 0, WIDTH, HEIGHT};
    const LayerImage unchanged = image_of(inputs.layer, c.format);
    const std::vector<float> got = blit<float>(graph.operation, whole, float_format(c.format));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), unchanged.levels.get()));
  }
}

// A channel the histograms do not hold (an alpha GIMP adds to the filter's
// input) keeps its levels; the others are matched as without it.
TEST(ColorMatchOperationWithoutHistograms, AChannelTheTemplateLacksKeepsItsLevels) {
  start_gegl_with_module();
  const MatchCase rgb = {"rgb", "RGB float", "RGB float", false, false, 2, 2, false};
  const Inputs inputs(rgb);
  const std::string text = measured_text(rgb, inputs);
  const LayerImage expected = plugin_result(rgb, inputs);
  Graph rgba;
  GeglNode *source =
      gegl_node_new_child(rgba.root, "operation", "gegl:buffer-source", "buffer", inputs.layer, nullptr);
  GeglNode *opacity = gegl_node_new_child(rgba.root, "operation", "gegl:opacity", "value", 0.5, nullptr);
  rgba.operation = gegl_node_new_child(rgba.root, "operation", "pellisand:color-match", "template-histograms",
                                       text.c_str(), nullptr);
  gegl_node_link_many(source, opacity, rgba.operation, nullptr);
  const std::vector<float> got = blit<float>(rgba.operation, GeglRectangle{0, 0, WIDTH, HEIGHT}, babl_format("RGBA float"));
  for (size_t p = 0; p < static_cast<size_t>(WIDTH) * HEIGHT; ++p) {
    ASSERT_EQ(got[4 * p + 3], 0.5f) << "pixel " << p;
    for (int k = 0; k < 3; ++k) ASSERT_EQ(got[4 * p + k], expected.levels[3 * p + k]) << "pixel " << p;
  }
}

// What GIMP 3 shows of the filter: no menu entry of its own, and the
// colour blur's properties with the plug-in's names, ranges and defaults.
TEST(ColorMatchOperationRegistration, PropertiesAreTheProceduresColourSettings) {
  start_gegl_with_module();
  const char *const name = COLOR_MATCH_OPERATION_NAME;
  ASSERT_TRUE(gegl_has_operation(name));
  EXPECT_EQ(gegl_operation_get_key(name, "gimp:menu-path"), nullptr);

  guint count = 0;
  GParamSpec **specs = gegl_operation_list_properties(name, &count);
  std::vector<std::string> names;
  for (guint i = 0; i < count; ++i) names.push_back(specs[i]->name);
  g_free(specs);
  EXPECT_EQ(names, (std::vector<std::string>{"template-histograms", "template-warning", "color-blur", "color-xsigma",
                                             "color-ysigma", "strength", "tile"}));

  GParamSpec *blur = gegl_operation_find_property(name, "color-blur");
  ASSERT_TRUE(G_IS_PARAM_SPEC_BOOLEAN(blur));
  EXPECT_EQ(G_PARAM_SPEC_BOOLEAN(blur)->default_value, procedure_parameter(PARAM_COLOR_BLUR).default_value != 0);
  for (int index : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA}) {
    const ParameterInfo &info = record_setting(index);
    SCOPED_TRACE(info.name);
    GParamSpec *property = gegl_operation_find_property(name, declared_name(info).c_str());
    ASSERT_TRUE(G_IS_PARAM_SPEC_DOUBLE(property));
    EXPECT_EQ(G_PARAM_SPEC_DOUBLE(property)->default_value, info.default_value);
    EXPECT_EQ(G_PARAM_SPEC_DOUBLE(property)->minimum, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(G_PARAM_SPEC_DOUBLE(property)->maximum, info.call_range.max);
  }
}

std::string key(const char *property, const char *name) {
  const gchar *value = gegl_param_spec_get_property_key(gegl_operation_find_property(COLOR_MATCH_OPERATION_NAME, property), name);
  return value ? value : "(none)";
}

// GIMP 3's filter dialog (Reset, the GEGL Operation tool) shows no text
// field of histogram data, and a warning with a way out while there are none.
TEST(ColorMatchOperationRegistration, GimpsDialogHidesTheHistogramsAndSaysWhenTheyAreMissing) {
  start_gegl_with_module();
  EXPECT_EQ(key(TEMPLATE_HISTOGRAMS_PROPERTY, "visible"), "0");
  EXPECT_EQ(key(TEMPLATE_WARNING_PROPERTY, "error"), "true");
  GParamSpec *warning = gegl_operation_find_property(COLOR_MATCH_OPERATION_NAME, TEMPLATE_WARNING_PROPERTY);
  ASSERT_TRUE(G_IS_PARAM_SPEC_STRING(warning));
  const std::string text = G_PARAM_SPEC_STRING(warning)->default_value;
  EXPECT_NE(text.find("Filters > Map > Pellisand..."), std::string::npos) << text;
  EXPECT_NE(text.find("Keep editable"), std::string::npos) << text;
  // Every other property is shown: only data is hidden.
  for (const char *shown : {"color-blur", "color-xsigma", "color-ysigma", "strength", "tile"})
    EXPECT_EQ(key(shown, "visible"), "(none)") << shown;
}

// The colour sigmas are chained as GIMP's Gaussian Blur chains its pair, and
// are live only while the blur is on, like every setting only the blur reads.
TEST(ColorMatchOperationRegistration, TheSigmasAreChainedAndFollowTheBlur) {
  start_gegl_with_module();
  EXPECT_EQ(key("color-xsigma", "axis"), "x");
  EXPECT_EQ(key("color-ysigma", "axis"), "y");
  for (const char *sigma : {"color-xsigma", "color-ysigma"}) {
    EXPECT_EQ(key(sigma, "unit"), "pixel-distance") << sigma;
    EXPECT_EQ(key(sigma, "sensitive"), "color-blur") << sigma;
  }
  EXPECT_EQ(key("tile", "sensitive"), "color-blur");
  EXPECT_EQ(key("strength", "sensitive"), "(none)");
  EXPECT_EQ(key("color-blur", "sensitive"), "(none)");
}

}  // namespace
