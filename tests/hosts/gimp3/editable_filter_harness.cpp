// SPDX-License-Identifier: GPL-3.0-or-later
#include "editable_filter_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

// Converts between levels and a layer's raw bytes, builds the Python that GIMP runs and checks the
// dumps that come back. The Python pieces share the names `img` and `layer`: new_layer binds them,
// save_and_reload binds them again to the loaded copy, and merge_and_dump works on that copy and
// deletes it. They must therefore be joined in that order, with the filter added before the save.
// The paths travel in a Files map, where a missing key makes at() throw.
int sample_bytes(Component c) { return c == Component::U8 ? 1 : c == Component::U16 ? 2 : 4; }
// Counts samples, not pixels or bytes: an RGB layer has 24 * 16 * 3 = 1152, which take 2304 bytes
// in U16.
size_t sample_count(const EditableLayer &c) { return static_cast<size_t>(LAYER_WIDTH) * LAYER_HEIGHT * c.channels; }

// Integer components need a level within 0..1, as the rounded value is cast without a clamp.
// Halves round up: 0.5 becomes 128 in U8 and 32768 in U16.
void put_level(Component c, double level, uint8_t *to) {
  if (c == Component::U8) {
    *to = static_cast<uint8_t>(std::lround(level * 255));
  } else if (c == Component::U16) {
    const uint16_t v = static_cast<uint16_t>(std::lround(level * 65535));
    // The target is a plain byte position, so memcpy avoids any demand on its alignment.
    std::memcpy(to, &v, sizeof v);
  } else {
    const float v = static_cast<float>(level);
    std::memcpy(to, &v, sizeof v);
  }
}

LayerImage image_of(const EditableLayer &c, const std::vector<uint8_t> &bytes) {
  if (c.component == Component::U8) {
    LayerImage image = make_layer_image(LAYER_WIDTH, LAYER_HEIGHT, c.channels);
    // The length comes from `bytes`, which must not hold more than the image's sample_count.
    std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
    return image;
  }
  LayerImage image = make_level_image(LAYER_WIDTH, LAYER_HEIGHT, c.channels, c.component == Component::FLOAT);
  for (size_t i = 0; i < sample_count(c); ++i)
    image.levels[i] = c.component == Component::U16 ? static_cast<float>(sample<uint16_t>(bytes, i) / 65535.0)
                                                    : sample<float>(bytes, i);
  return image;
}

// 16-bit layers get the levels clamped and rounded as GEGL writes them.
std::vector<uint8_t> bytes_of(const EditableLayer &c, const LayerImage &result) {
  if (c.component == Component::U8)
    return std::vector<uint8_t>(result.bytes.get(), result.bytes.get() + sample_count(c));
  std::vector<uint8_t> out(sample_count(c) * sample_bytes(c.component));
  for (size_t i = 0; i < sample_count(c); ++i) {
    const float level = result.levels[i];
    if (c.component == Component::U16) {
      // The clamp has to come before the cast: a level of 1.2 rounds to 78642, which would wrap to
      // 13106 instead of ending at 65535.
      const uint16_t v = static_cast<uint16_t>(std::lround(std::min(1.0f, std::max(0.0f, level)) * 65535.0));
      std::memcpy(out.data() + 2 * i, &v, sizeof v);
    } else {
      // Float levels are copied bit for bit, so values outside 0..1 survive.
      std::memcpy(out.data() + 4 * i, &level, sizeof level);
    }
  }
  return out;
}

// Both dumps must hold sample_count samples, as neither size is checked here. Samples are compared
// as doubles, so U16 values 10 and 12 differ by 2.
double largest_difference(const EditableLayer &c, const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  double worst = 0;
  const auto at = [&](const std::vector<uint8_t> &v, size_t i) -> double {
    return c.component == Component::U8 ? v[i] : c.component == Component::U16 ? sample<uint16_t>(v, i)
                                                                               : sample<float>(v, i);
  };
  for (size_t i = 0; i < sample_count(c); ++i) worst = std::max(worst, std::abs(at(a, i) - at(b, i)));
  return worst;
}

std::string python_number(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

std::string new_layer(const EditableLayer &c, const std::string &input) {
  const std::string size = std::to_string(LAYER_WIDTH) + ", " + std::to_string(LAYER_HEIGHT);
  return "img = pt_image(" + size + ", Gimp.ImageBaseType." + (c.channels < 3 ? "GRAY" : "RGB") +
         ", Gimp.Precision." + c.precision + ")\n" + "layer = pt_add_layer(img, " + size + ", Gimp.ImageType." +
         c.image_type + ", " + python_string(input) + ")\n";
}

// `message` is taken from the second return value only when the call failed and gave one, and is
// empty otherwise.
std::string editable_call(const std::string &arguments) {
  std::string py = "procedure = Gimp.get_pdb().lookup_procedure('plug-in-pellisand')\n";
  py += "call = procedure.create_config()\n";
  py += "call.set_property('run-mode', Gimp.RunMode.NONINTERACTIVE)\n";
  py += "call.set_property('image', img)\n";
  py += "call.set_core_object_array('drawables', [layer])\n";
  py += arguments;
  py += "call.set_property('editable', True)\n";
  py += "result = procedure.run(call)\n";
  py += "status = result.index(0)\n";
  py += "message = result.index(1) if result.length() > 1 and status != Gimp.PDBStatusType.SUCCESS else ''\n";
  return py;
}

std::string require_success() {
  return "if status != Gimp.PDBStatusType.SUCCESS:\n    raise RuntimeError(str(message))\n";
}

std::string save_and_reload(const Files &f, const std::string &find_layer) {
  const std::string xcf = "Gio.File.new_for_path(" + python_string(f.at("xcf")) + ")";
  std::string py = "pt_dump(layer, " + python_string(f.at("appended")) + ")\n";
  py += "Gimp.file_save(Gimp.RunMode.NONINTERACTIVE, img, " + xcf + ", None)\n";
  // `layer` belongs to the image deleted here, so it has to be looked up again in the loaded one.
  py += "img.delete()\n";
  py += "img = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE, " + xcf + ")\n";
  py += "layer = " + find_layer + "\n";
  return py;
}

// The first dump must precede the merge, which writes the filter's result into the layer's pixels.
std::string merge_and_dump(const Files &f) {
  std::string py = "pt_dump(layer, " + python_string(f.at("reloaded")) + ")\n";
  py += "layer.merge_filters()\n";
  py += "pt_write(" + python_string(f.at("left")) + ", str(len(layer.get_filters())))\n";
  py += "pt_dump(layer, " + python_string(f.at("merged")) + ")\n";
  py += "img.delete()\n";
  return py;
}

// The XCF is written by the other session's commands, so that session must have run before this
// one starts.
std::string reload_without_module(const Files &f, const std::string &find_layer) {
  std::string py = "img = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE, Gio.File.new_for_path(" +
                   python_string(f.at("xcf")) + "))\n";
  py += "pt_dump(" + find_layer + ", " + python_string(f.at("unfiltered")) + ")\n";
  py += "img.delete()\n";
  return py;
}

// A line "xsigma=3.0" becomes values["xsigma"] = "3.0". A line without '=' becomes both key and
// value, since npos + 1 is 0, so the heading of a second filter would show up as an extra entry.
FilterFacts parse_facts(const std::string &text) {
  FilterFacts facts;
  std::istringstream lines(text);
  std::getline(lines, facts.filter);
  std::string line;
  while (std::getline(lines, line)) facts.values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  return facts;
}

void expect_merge_gives(const EditableLayer &c, const EditableOutcome &o, const std::vector<uint8_t> &expected) {
  EXPECT_EQ(o.left, "0");
  // Stops before largest_difference could read past the end of a shorter dump.
  ASSERT_EQ(o.merged.size(), expected.size());
  ASSERT_NE(expected, o.input) << "the case must change the layer";
  if (c.component == Component::FLOAT)
    EXPECT_EQ(o.merged, expected) << "largest difference " << largest_difference(c, o.merged, expected);
  else
    EXPECT_LE(largest_difference(c, o.merged, expected), 1.0);
}

EditableSessions::EditableSessions() { with_module.install_gegl_module(PELLISAND_GEGL_MODULE); }

// The case name starts each file name, so cases sharing a session don't overwrite one another's
// files.
Files EditableSessions::files(const std::string &name, const std::vector<uint8_t> &input,
                              const std::vector<const char *> &more) {
  Files f;
  f["input"] = with_module.write_bytes(name + ".input", input);
  for (const char *key : {"appended", "facts", "reloaded", "left", "merged"})
    f[key] = with_module.file(name + "." + key);
  for (const char *key : more) f[key] = with_module.file(name + "." + key);
  f["xcf"] = without_module.file(name + ".xcf");
  f["unfiltered"] = without_module.file(name + ".unfiltered");
  return f;
}

// Call it once both sessions have run. It leaves `input` alone, as the caller fills that in, and
// looks for the refusal keys first because only some cases have them.
void read_outcome(const Files &f, EditableOutcome *o) {
  o->appended = Gimp3Session::read_bytes(f.at("appended"));
  o->reloaded = Gimp3Session::read_bytes(f.at("reloaded"));
  o->merged = Gimp3Session::read_bytes(f.at("merged"));
  o->unfiltered = Gimp3Session::read_bytes(f.at("unfiltered"));
  if (f.count("refused")) o->refused = Gimp3Session::read_bytes(f.at("refused"));
  if (f.count("refusal")) o->refusal = Gimp3Session::read_text(f.at("refusal"));
  o->facts = Gimp3Session::read_text(f.at("facts"));
  o->left = Gimp3Session::read_text(f.at("left"));
}
