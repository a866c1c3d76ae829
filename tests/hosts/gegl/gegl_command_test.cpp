// SPDX-License-Identifier: GPL-3.0-or-later
// The gegl command runs pellisand:highpass on a float file and writes the
// core's result bit for bit, its properties given as docs/scripting.md shows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "core/settings/operation_settings.h"
#include "gegl_with_module.h"
#include "run/run_operation.h"

namespace fs = std::filesystem;

namespace {

// Runs the gegl program as a child process and the core in this one, then compares the two
// results. A synthetic photo is saved as a TIFF, the shell command turns it into a second file,
// and both are loaded back through GEGL graphs. The core works on the samples loaded from the
// input file, not on the generated ones, so whatever saving does to them reaches both sides alike.
constexpr int WIDTH = 61, HEIGHT = 40, CHANNELS = 3;

// The properties go to the command and the other fields to the core's settings, so both must
// describe the same run. The first case names no method, degrees or sample count, so its fields
// state what the operation must default to.
struct CommandCase {
  const char *name;
  const char *properties;  // after the operation's name on the command line
  int method;
  float xsigma, ysigma;
  uint32_t degree_x, degree_y, nsamples;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }

const CommandCase CASES[] = {
    {"polynome_by_default", "xsigma=32 ysigma=32", METHOD_POLYNOME, 32, 32, 3, 3, 10000},
    {"gauss", "method=gauss xsigma=5 ysigma=2.5", METHOD_GAUSS, 5, 2.5f, 3, 3, 10000},
    {"polynome_degrees", "method=polynome degree-x=1 degree-y=4 nsamples=500 xsigma=8 ysigma=8", METHOD_POLYNOME, 8,
     8, 1, 4, 500},
};

// Graph helpers on files: GEGL's own loaders and savers pick the format.
void save(const std::string &path, const std::vector<float> &levels) {
  const GeglRectangle extent{0, 0, WIDTH, HEIGHT};
  GeglBuffer *buffer = gegl_buffer_new(&extent, babl_format("RGB float"));
  gegl_buffer_set(buffer, &extent, 0, babl_format("RGB float"), levels.data(), GEGL_AUTO_ROWSTRIDE);
  GeglNode *graph = gegl_node_new();
  GeglNode *source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  GeglNode *sink = gegl_node_new_child(graph, "operation", "gegl:save", "path", path.c_str(), nullptr);
  gegl_node_link(source, sink);
  // Processing the sink pulls the pixels through the chain and writes the file.
  gegl_node_process(sink);
  // The graph owns its child nodes, so this one call releases them; the buffer has a reference of
  // its own.
  g_object_unref(graph);
  g_object_unref(buffer);
}

// The file's samples as GEGL loads them, and the format it loads them in.
std::vector<float> load(const std::string &path, const Babl **format) {
  GeglNode *graph = gegl_node_new();
  GeglNode *loader = gegl_node_new_child(graph, "operation", "gegl:load", "path", path.c_str(), nullptr);
  // The sink fills this in while processing. If it stays null, the caller gets an empty vector and
  // its format pointer is left untouched.
  GeglBuffer *buffer = nullptr;
  GeglNode *sink = gegl_node_new_child(graph, "operation", "gegl:buffer-sink", "buffer", &buffer, nullptr);
  gegl_node_link(loader, sink);
  gegl_node_process(sink);
  g_object_unref(graph);
  std::vector<float> levels;
  if (!buffer) return levels;
  *format = gegl_buffer_get_format(buffer);
  const GeglRectangle *extent = gegl_buffer_get_extent(buffer);
  levels.resize(static_cast<size_t>(extent->width) * extent->height * babl_format_get_n_components(*format));
  // Read in the buffer's own format, so no conversion can round a sample. The values are
  // meaningful only when that format holds floats, which the test asserts for the input and
  // compares for the output.
  gegl_buffer_get(buffer, extent, 1.0, *format, levels.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  return levels;
}

// Light falling off to one side over a texture, and HDR highlights.
std::vector<float> photo() {
  std::vector<float> levels(static_cast<size_t>(WIDTH) * HEIGHT * CHANNELS);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      for (int k = 0; k < CHANNELS; ++k) {
        const double texture = 0.15 * std::sin(x * 0.8 + k) * std::cos(y * 1.3);
        const double light = 0.3 + 0.6 * x / WIDTH - 0.2 * y / HEIGHT;
        // Every channel is 4.0 where 7x + 3y is a multiple of 53, as at (0, 0) and (5, 6), so
        // clamping to 0..1 anywhere on the way would show in the result.
        levels[(static_cast<size_t>(y) * WIDTH + x) * CHANNELS + k] =
            static_cast<float>((x * 7 + y * 3) % 53 == 0 ? 4.0 : light + texture);
      }
  return levels;
}

class GeglCommand : public testing::TestWithParam<CommandCase> {
 protected:
  static void SetUpTestSuite() { start_gegl_with_module(); }
};

TEST_P(GeglCommand, WritesTheCoresResultOfAFloatFile) {
  const CommandCase &c = GetParam();
  // One folder per case name keeps the cases from overwriting each other's files.
  const fs::path folder = fs::temp_directory_path() / (std::string("pellisand-gegl-command-") + c.name);
  // GEGL looks for user plug-ins in gegl-0.4/plug-ins below XDG_DATA_HOME, so the child process
  // finds the module here without an installation.
  fs::create_directories(folder / "data" / "gegl-0.4" / "plug-ins");
  fs::copy_file(PELLISAND_GEGL_MODULE, folder / "data" / "gegl-0.4" / "plug-ins" / "pellisand.so",
                fs::copy_options::overwrite_existing);
  const std::string in = (folder / "in.tif").string(), out = (folder / "out.tif").string();
  save(in, photo());
  // Paths are quoted against spaces and must hold no single quote themselves. The properties stay
  // unquoted so that the shell splits them into one argument each.
  const std::string command = "XDG_DATA_HOME='" + (folder / "data").string() + "' gegl '" + in + "' -o '" + out +
                              "' -- pellisand:highpass " + c.properties + " > '" + (folder / "log").string() +
                              "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const Babl *input_format = nullptr, *output_format = nullptr;
  const std::vector<float> levels = load(in, &input_format);
  // Must precede the use of input_format, which is still null if the file did not load.
  ASSERT_EQ(levels.size(), static_cast<size_t>(WIDTH) * HEIGHT * CHANNELS);
  ASSERT_STREQ(babl_get_name(babl_format_get_type(input_format, 0)), "float") << "the file must hold float samples";
  MemoryLayerHost host;
  host.layer = make_level_image(WIDTH, HEIGHT, CHANNELS, true);
  std::memcpy(host.layer.levels.get(), levels.data(), levels.size() * sizeof(float));
  OperationSettings s = default_operation_settings();
  s.method = c.method;
  s.hp_xsigma = c.xsigma;
  s.hp_ysigma = c.ysigma;
  s.degree_x = c.degree_x;
  s.degree_y = c.degree_y;
  s.nsamples = c.nsamples;
  ASSERT_TRUE(run_operation(host, s).ok);

  const std::vector<float> result = load(out, &output_format);
  ASSERT_EQ(result.size(), levels.size()) << "no result in " << out;
  // Babl keeps one object per format, so comparing pointers compares formats.
  EXPECT_EQ(output_format, input_format);
  // Without this, an operation that changed nothing on either side would pass the comparison
  // below.
  ASSERT_NE(result, levels);
  // Compares bits, as == would take 0.0 and -0.0 for equal and a NaN for different from itself. It
  // stops at the first difference, which may be one of 61 * 40 * 3 = 7320.
  for (size_t i = 0; i < result.size(); ++i)
    if (std::memcmp(&result[i], &host.result.levels[i], sizeof(float)) != 0) {
      ADD_FAILURE() << "first differing sample " << i << ": " << result[i] << " instead of "
                    << host.result.levels[i];
      break;
    }
  // A failed ASSERT returns before this and leaves the folder with its log, which is why the setup
  // accepts an existing folder and overwrites the module.
  fs::remove_all(folder);
}

// Case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GeglCommand, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

}  // namespace
