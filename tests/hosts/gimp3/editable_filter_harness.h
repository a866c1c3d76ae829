// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of Pellisand's editable filters in GIMP 3 share: layers of
// 8-bit, 16-bit and float precision as GIMP dumps them, the core's result
// in the same bytes, the Python that calls plug-in-pellisand with editable
// on, saves, reloads and merges, and the two sessions, with the GEGL module
// and without, that run it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/operations/layer_image.h"
#include "gimp3_session.h"

enum class Component { U8, U16, FLOAT };

// The start of every case: the layer's GIMP precision and type.
struct EditableLayer {
  const char *name;
  const char *precision;   // Gimp.Precision member
  const char *image_type;  // Gimp.ImageType member
  int channels;
  Component component;
};

constexpr int LAYER_WIDTH = 24, LAYER_HEIGHT = 16;

// A case's files by what they hold ("input", "appended", "xcf", ...).
using Files = std::map<std::string, std::string>;

int sample_bytes(Component c);
size_t sample_count(const EditableLayer &c);
// Writes a level (0..1, beyond for float) as one sample of the layer's bytes.
void put_level(Component c, double level, uint8_t *to);
// The layer's bytes as the plug-in reads them, and its result back in bytes.
LayerImage image_of(const EditableLayer &c, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> bytes_of(const EditableLayer &c, const LayerImage &result);
// The largest difference between two dumps, in units of the component.
double largest_difference(const EditableLayer &c, const std::vector<uint8_t> &a, const std::vector<uint8_t> &b);

std::string python_number(double value);
// `img` and its layer `layer` of the case's type, holding the file `input`.
std::string new_layer(const EditableLayer &c, const std::string &input);
// plug-in-pellisand on `layer` with `arguments` (lines setting `call`'s
// properties) and editable on; `status` and `message` hold what it returned.
std::string editable_call(const std::string &arguments);
// Stops the session's commands when that call failed.
std::string require_success();
// Dumps `layer` as appended, saves `img` as XCF and loads it again, `layer`
// being found again by `find_layer` (a Python expression on `img`).
std::string save_and_reload(const Files &f, const std::string &find_layer);
// Dumps the reloaded layer, merges its filters, writes how many are left,
// dumps the merged layer and deletes the image.
std::string merge_and_dump(const Files &f);
// In GIMP without the module: the saved layer's pixels.
std::string reload_without_module(const Files &f, const std::string &find_layer);

// The reloaded filter's facts: its first line, then `name=value` lines.
struct FilterFacts {
  std::string filter;
  std::map<std::string, std::string> values;
};
FilterFacts parse_facts(const std::string &text);

struct EditableOutcome {
  std::vector<uint8_t> input, appended, reloaded, merged, unfiltered, refused;
  std::string facts, left, refusal;
};

// Merging left no filter and gave `expected`, which differs from the input:
// float layers bit for bit, integer ones within one unit.
void expect_merge_gives(const EditableLayer &c, const EditableOutcome &o, const std::vector<uint8_t> &expected);

// Python sessions of GIMP 3, one with the GEGL module as built, one without.
struct EditableSessions {
  Gimp3Session with_module{BatchLanguage::PYTHON}, without_module{BatchLanguage::PYTHON};
  EditableSessions();
  // The case's files: its input written, the outputs of save_and_reload and
  // merge_and_dump and `more` for the session with the module, and the XCF
  // and the unfiltered dump for the one without, as the XCF must outlive
  // the first session for the second to read it.
  Files files(const std::string &name, const std::vector<uint8_t> &input, const std::vector<const char *> &more = {});
};

// Reads what the sessions wrote into `o`, refusals where `f` has them.
void read_outcome(const Files &f, EditableOutcome *o);
