// SPDX-License-Identifier: GPL-3.0-or-later
// GEGL started in the test process with the freshly built module in a
// private user folder ($XDG_DATA_HOME/gegl-0.4/plug-ins), as GIMP finds it,
// and what the tests of its operations share: buffers of a babl format read
// as GIMP 3's plug-in reads a layer, graphs, and their output against the
// plug-in's result.
#pragma once

#include <gegl.h>

#include <string>
#include <vector>

#include "core/operations/layer_image.h"

// Starts GEGL once per process; later calls do nothing.
void start_gegl_with_module();

// Of a babl format's name, e.g. "R'G'B'A u16": its model ("R'G'B'A"),
// whether its components are bytes or floating point, the same model in
// float and in u8, and its channel count.
std::string model_of(const char *format);
bool is_u8(const char *format);
bool is_float(const char *format);
const Babl *float_format(const char *format);
const Babl *byte_format(const char *format);
int channels(const char *format);

// The image a GIMP 3 host reads from a buffer of `format`: 8-bit as bytes,
// every other precision as float levels, clamped for integer ones.
LayerImage image_of(GeglBuffer *buffer, const char *format);

// A graph that frees its nodes; `operation` is the one under test.
struct Graph {
  GeglNode *root = gegl_node_new();
  GeglNode *operation = nullptr;
  ~Graph() { g_object_unref(root); }
};

template <typename T>
std::vector<T> blit(GeglNode *node, const GeglRectangle &roi, const Babl *format) {
  std::vector<T> out(static_cast<size_t>(roi.width) * roi.height * babl_format_get_n_components(format));
  gegl_node_blit(node, 1.0, &roi, format, out.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
  return out;
}

// The node's output for the whole layer of `format` against the plug-in's
// result: float levels bit for bit, 8-bit layers within one level.
void expect_plugin_result(GeglNode *node, const char *format, const LayerImage &expected);
// A part of a layer of `width` computed alone is that part of the whole
// layer's result, computed by another graph.
void expect_part_of_whole(GeglNode *part_node, GeglNode *whole_node, const char *format, int width, int height);
