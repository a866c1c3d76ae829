// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand:highpass in GEGL gives the core's result for the levels GIMP 3's
// plug-in reads from a layer of the same format: float levels bit for bit,
// 8-bit layers within one level of the plug-in's byte path. Any part of the
// output is that part of the whole result, and a changed property is
// computed afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "gegl_with_module.h"
#include "run/run_operation.h"

namespace {

// Runs pellisand:highpass in a GEGL graph and the core on an in-memory host, and compares the two
// over a table of formats, methods and settings. One buffer of synthetic levels feeds both sides,
// so rounding to the layer's precision happens before they part and cannot cause a difference. The
// registration tests compute no pixels: they hold the operation's properties, keys and tooltips
// against the procedure's parameter table and fixed strings. The size here must contain the part
// that expect_part_of_whole reads.
constexpr int WIDTH = 37, HEIGHT = 23;

// Numbers are kept as double and int because build() passes them through a variadic property list,
// which reads them by the property's type; settings_of() narrows them for the core.
struct OperationCase {
  const char *name;
  const char *format;  // the layer's
  int method;
  double xsigma, ysigma;
  int degree_x, degree_y, nsamples;
  bool hdr;  // levels beyond 0..1 in the input
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OperationCase &c, std::ostream *out) { *out << c.name; }

// Names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. Only floating-point formats set hdr, as an integer layer could not store the levels
// beyond 0..1.
const OperationCase CASES[] = {
    {"u8_rgb_gauss", "R'G'B' u8", METHOD_GAUSS, 4, 2.5, 3, 3, 10000, false},
    {"u8_graya_polynome", "Y'A u8", METHOD_POLYNOME, 64, 64, 2, 3, 500, false},
    {"u16_rgba_polynome", "R'G'B'A u16", METHOD_POLYNOME, 8, 8, 3, 3, 300, false},
    {"u16_linear_gray_gauss", "Y u16", METHOD_GAUSS, 1.5, 6, 3, 3, 10000, false},
    {"float_linear_rgb_gauss", "RGB float", METHOD_GAUSS, 3, 3, 3, 3, 10000, true},
    {"float_linear_rgba_polynome", "RGBA float", METHOD_POLYNOME, 16, 16, 4, 4, 1000, true},
    {"float_perceptual_gray_polynome", "Y' float", METHOD_POLYNOME, 2, 5, 1, 0, 200, true},
    {"half_rgb_gauss", "RGB half", METHOD_GAUSS, 2, 2, 3, 3, 10000, true},
};

// Uneven lighting over a texture, with HDR corners where asked.
std::vector<float> input_levels(const OperationCase &c) {
  const int n = channels(c.format);
  std::vector<float> levels(static_cast<size_t>(WIDTH) * HEIGHT * n);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      for (int k = 0; k < n; ++k) {
        // Stays between about 0.1 and 0.98, so integer formats store it without clipping. Adding k
        // to the phase makes the channels differ, which would expose swapped channels.
        double v = 0.2 + 0.5 * x / WIDTH + 0.2 * y / HEIGHT + 0.1 * std::sin(x * 1.7 + y * 0.9 + k);
        // Only the top left 3 by 3 pixels are replaced: an RGB pixel becomes -0.75, 3.5, -0.75,
        // and a gray one just -0.75.
        if (c.hdr && x < 3 && y < 3) v = k % 2 ? 3.5 : -0.75;
        levels[(static_cast<size_t>(y) * WIDTH + x) * n + k] = static_cast<float>(v);
      }
  return levels;
}

// The caller owns the returned buffer and releases it with g_object_unref.
GeglBuffer *layer_buffer(const OperationCase &c) {
  const GeglRectangle extent{0, 0, WIDTH, HEIGHT};
  GeglBuffer *buffer = gegl_buffer_new(&extent, babl_format(c.format));
  const std::vector<float> levels = input_levels(c);
  // The levels are given in the layer's own model, so babl changes only the component type and
  // applies no transfer curve; a u16 layer rounds them here.
  gegl_buffer_set(buffer, &extent, 0, float_format(c.format), levels.data(), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

// The x sigma is a separate argument so that a test can ask for another value than the case holds.
// Settings not assigned here keep their defaults, just as build() leaves correction, strength and
// tile unset on the node.
OperationSettings settings_of(const OperationCase &c, double xsigma) {
  OperationSettings s = default_operation_settings();
  s.method = c.method;
  s.hp_xsigma = static_cast<float>(xsigma);
  s.hp_ysigma = static_cast<float>(c.ysigma);
  s.degree_x = static_cast<uint32_t>(c.degree_x);
  s.degree_y = static_cast<uint32_t>(c.degree_y);
  s.nsamples = static_cast<uint32_t>(c.nsamples);
  return s;
}

// What the GIMP 3 plug-in computes for a layer with these pixels: 8-bit
// layers as their bytes, every other precision as float levels of the
// layer's own model, clamped for integer precisions.
LayerImage plugin_result(const OperationCase &c, GeglBuffer *layer, double xsigma) {
  MemoryLayerHost host;
  host.layer = image_of(layer, c.format);
  const CoreStatus status = run_operation(host, settings_of(c, xsigma));
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
  EXPECT_TRUE(status.ok) << status.message;
  // A member of a local object is not moved implicitly on return, hence the explicit move.
  return std::move(host.result);
}

void build(Graph *graph, const OperationCase &c, GeglBuffer *layer) {
  // Both nodes are children of the root, so releasing the root in ~Graph frees them. The closing
  // nullptr ends the property list.
  GeglNode *source = gegl_node_new_child(graph->root, "operation", "gegl:buffer-source", "buffer", layer, nullptr);
  graph->operation = gegl_node_new_child(graph->root, "operation", "pellisand:highpass", "method", c.method,
                                         "xsigma", c.xsigma, "ysigma", c.ysigma, "degree-x", c.degree_x,
                                         "degree-y", c.degree_y, "nsamples", c.nsamples, nullptr);
  gegl_node_link(source, graph->operation);
}

class HighpassOperation : public ::testing::TestWithParam<OperationCase> {
 protected:
  // Runs before the suite's first test, so babl formats are first looked up after GEGL has
  // started.
  static void SetUpTestSuite() { start_gegl_with_module(); }
};

TEST_P(HighpassOperation, GivesThePluginsResultForTheLayer) {
  const OperationCase &c = GetParam();
  GeglBuffer *layer = layer_buffer(c);
  Graph graph;
  build(&graph, c, layer);
  expect_plugin_result(graph.operation, c.format, plugin_result(c, layer, c.xsigma));
  if (c.hdr) {
    // Float precisions keep what lies beyond 0..1, as the plug-in writes it.
    const std::vector<float> got = blit<float>(graph.operation, GeglRectangle{0, 0, 3, 3}, float_format(c.format));
    // The comparison above would also pass if both sides clamped alike; this shows that levels
    // outside 0..1 really survive.
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](float v) { return v < 0.0f || v > 1.0f; }));
  }
  g_object_unref(layer);
}

TEST_P(HighpassOperation, AnyPartIsThatPartOfTheWholeResult) {
  const OperationCase &c = GetParam();
  GeglBuffer *layer = layer_buffer(c);
  // The part gets a graph that has not computed the whole, so it cannot be answered from results
  // GEGL cached for a larger area.
  Graph whole_graph, part_graph;
  build(&whole_graph, c, layer);
  build(&part_graph, c, layer);
  expect_part_of_whole(part_graph.operation, whole_graph.operation, c.format, WIDTH, HEIGHT);
  g_object_unref(layer);
}

TEST_P(HighpassOperation, AChangedPropertyIsComputedAfresh) {
  const OperationCase &c = GetParam();
  GeglBuffer *layer = layer_buffer(c);
  Graph graph;
  build(&graph, c, layer);
  const GeglRectangle whole{0, 0, WIDTH, HEIGHT};
  // Besides giving the values to compare with, this makes GEGL compute once with the old sigma, so
  // a stale cached result would show up after the change.
  const std::vector<float> before = blit<float>(graph.operation, whole, float_format(c.format));
  // For the first case the sigma goes from 4 to 2.
  const double xsigma = c.xsigma * 0.5;
  gegl_node_set(graph.operation, "xsigma", xsigma, nullptr);
  expect_plugin_result(graph.operation, c.format, plugin_result(c, layer, xsigma));
  // Guards against a change too weak to alter the output, with which the check above would prove
  // nothing.
  EXPECT_NE(before, blit<float>(graph.operation, whole, float_format(c.format)));
  g_object_unref(layer);
}

INSTANTIATE_TEST_SUITE_P(Cases, HighpassOperation, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<OperationCase> &info) { return info.param.name; });

// What GIMP 3 shows of the filter: its menu entry, and properties with the
// procedure's argument names, ranges and defaults.
TEST(HighpassOperationRegistration, PropertiesAreTheProceduresArguments) {
  // These tests stand outside the fixture, so each starts GEGL itself and can run alone or in any
  // order.
  start_gegl_with_module();
  ASSERT_TRUE(gegl_has_operation("pellisand:highpass"));
  EXPECT_STREQ(gegl_operation_get_key("pellisand:highpass", "gimp:menu-path"), PROCEDURE_MENU_FOLDER);
  EXPECT_STRNE(gegl_operation_get_key("pellisand:highpass", "gimp:menu-label"), nullptr);

  guint count = 0;
  GParamSpec **specs = gegl_operation_list_properties("pellisand:highpass", &count);
  std::vector<std::string> names;
  for (guint i = 0; i < count; ++i) names.push_back(specs[i]->name);
  // Only the array belongs to the caller; the specs stay with the operation's class.
  g_free(specs);
  // The order counts as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{"method", "xsigma", "ysigma", "degree-x", "degree-y", "nsamples",
                                             "correction", "strength", "tile"}));

  // The method is left out because it is an enum, checked separately below.
  for (int index : {PARAM_XSIGMA, PARAM_YSIGMA, PARAM_DEGREE_X, PARAM_DEGREE_Y, PARAM_NSAMPLES}) {
    const ParameterInfo &info = procedure_parameter(index);
    SCOPED_TRACE(info.name);
    GParamSpec *property = gegl_operation_find_property("pellisand:highpass", declared_name(info).c_str());
    ASSERT_NE(property, nullptr);
    GValue value = G_VALUE_INIT;
    // A value of the property's own type lets the same call fetch a double or an int default.
    g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(property));
    g_param_value_set_default(property, &value);
    const ValueRange range = declared_range(index);
    if (G_IS_PARAM_SPEC_DOUBLE(property)) {
      EXPECT_EQ(g_value_get_double(&value), info.default_value);
      EXPECT_EQ(G_PARAM_SPEC_DOUBLE(property)->minimum, range.min);
      EXPECT_EQ(G_PARAM_SPEC_DOUBLE(property)->maximum, range.max);
    } else {
      // A property that is neither double nor int stops the test here, before the int casts.
      ASSERT_TRUE(G_IS_PARAM_SPEC_INT(property));
      EXPECT_EQ(g_value_get_int(&value), info.default_value);
      EXPECT_EQ(G_PARAM_SPEC_INT(property)->minimum, range.min);
      EXPECT_EQ(G_PARAM_SPEC_INT(property)->maximum, range.max);
    }
    g_value_unset(&value);
  }

  GParamSpec *method = gegl_operation_find_property("pellisand:highpass", "method");
  ASSERT_TRUE(G_IS_PARAM_SPEC_ENUM(method));
  GEnumClass *methods = G_PARAM_SPEC_ENUM(method)->enum_class;
  // A method added to the enum must be added to these checks too.
  ASSERT_EQ(methods->n_values, 2u);
  EXPECT_EQ(g_enum_get_value_by_nick(methods, "gauss")->value, METHOD_GAUSS);
  EXPECT_EQ(g_enum_get_value_by_nick(methods, "polynome")->value, METHOD_POLYNOME);
  EXPECT_EQ(G_PARAM_SPEC_ENUM(method)->default_value, procedure_parameter(PARAM_METHOD).default_value);
}

// A missing key comes back as "(none)", since a std::string cannot be built from null and the
// tests compare absence like any other value.
std::string key(const char *property, const char *name) {
  const gchar *value = gegl_param_spec_get_property_key(gegl_operation_find_property("pellisand:highpass", property), name);
  return value ? value : "(none)";
}

// GIMP 3's filter dialog chains X and Y as in its Gaussian Blur, and greys
// out the polynome's settings while Gauss is chosen, as the plug-in's do.
TEST(HighpassOperationRegistration, TheSigmasAreChainedAndThePolynomesRowsFollowTheMethod) {
  start_gegl_with_module();
  EXPECT_EQ(key("xsigma", "axis"), "x");
  EXPECT_EQ(key("ysigma", "axis"), "y");
  EXPECT_EQ(key("xsigma", "unit"), "pixel-distance");
  EXPECT_EQ(key("ysigma", "unit"), "pixel-distance");
  for (const char *polynome : {"degree-x", "degree-y", "nsamples"})
    EXPECT_EQ(key(polynome, "sensitive"), "method {polynome}") << polynome;
  // With the three above these are all nine properties; none of these may depend on the method, so
  // the key must be absent.
  for (const char *always : {"method", "xsigma", "ysigma", "correction", "strength", "tile"})
    EXPECT_EQ(key(always, "sensitive"), "(none)") << always;
}

// Its tooltips are the dialogs' plain words, not the registered descriptions.
TEST(HighpassOperationRegistration, TooltipsAreTheDialogs) {
  start_gegl_with_module();
  for (int index : {PARAM_METHOD, PARAM_XSIGMA, PARAM_YSIGMA, PARAM_DEGREE_X, PARAM_DEGREE_Y, PARAM_NSAMPLES}) {
    const ParameterInfo &info = procedure_parameter(index);
    GParamSpec *property = gegl_operation_find_property("pellisand:highpass", declared_name(info).c_str());
    ASSERT_NE(property, nullptr) << info.name;
    EXPECT_STREQ(g_param_spec_get_blurb(property), info.tooltip) << info.name;
  }
}

}  // namespace
