// SPDX-License-Identifier: GPL-3.0-or-later
#include "robustness_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/color/color_pixels.h"


namespace {

// What the plug-in gives for `layer`: the colour adjustment with the layer as
// its own template, or the high-pass, computed from the whole layer; GIMP
// then keeps what the row says it keeps of the bytes before.
std::vector<uint8_t> expected_result(const Row &row, const HostLayer &layer) {
  // Starts as a copy because the core changes the pixels in place, while the bytes before are
  // needed again below.
  std::vector<uint8_t> pixels = layer.pixels;
  const HostLayer &t = row.template_layer;
  // An empty template_layer stands for "no separate template", and core_result then handles the
  // layer by itself. Otherwise the template's pixels are matched directly, without a mask on
  // either side.
  const CoreStatus status =
      t.pixels.empty() ? core_result(layer, row.files.mask_after, row.core_settings, &pixels)
                       : match_pixels_to_template(pixels.data(), layer.width, layer.height, nullptr, t.pixels.data(),
                                                  t.width, t.height, nullptr, bytes_per_pixel(layer.type),
                                                  operation_settings_of(row.core_settings), {});
  EXPECT_TRUE(status.ok) << status.message;
  const int bpp = bytes_per_pixel(layer.type);
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x) {
      // Offset of the pixel's first byte: in a 9 wide RGB layer, x = 2, y = 1 gives (9 + 2) * 3 =
      // 33.
      const size_t at = (static_cast<size_t>(y) * layer.width + x) * bpp;
      const Rect &r = row.selection;
      // Alpha is the last byte of a pixel, offset 3 in RGBA and 1 in grey with alpha. Without an
      // alpha channel this would put back a colour byte.
      if (row.after == After::AsTheCoreAlphaKept) pixels[at + bpp - 1] = layer.pixels[at + bpp - 1];
      // The right and bottom edges are exclusive: x = 2 and width = 4 cover columns 2 to 5. Pixels
      // outside get all their bytes back.
      if (row.after == After::AsTheCoreInSelection &&
          !(x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height))
        std::copy_n(layer.pixels.begin() + at, bpp, pixels.begin() + at);
    }
  return pixels;
}

}  // namespace

HostLayer photo(uint32_t seed) { return layer_of(9, 7, RGB, seed); }

// Writes the settings as a Scheme vector of byte values, copied as they lie in memory. A size
// below the struct cuts it short, a larger one is padded with 0x5a, and 0 gives an empty vector.
std::string record_bytes(const FilterSettings &s, size_t size) {
  std::vector<uint8_t> bytes(size, 0x5a);
  const auto *record = reinterpret_cast<const uint8_t *>(&s);
  std::copy(record, record + std::min(size, sizeof s), bytes.begin());
  std::ostringstream out;
  out << "#(";
  // Without the int the stream would print a character, not a number.
  for (uint8_t b : bytes) out << int(b) << " ";
  return out.str() + ")";
}

std::string store(const FilterSettings &s, size_t size) {
  // The length is passed apart from the vector, so both have to come from the same size.
  return "(gimp-procedural-db-set-data \"plug-in-pellisand\" " + std::to_string(size) + " " +
         record_bytes(s, size) + ")";
}

// Collects the log lines that tell of a dead or faulty process; an empty result means none was
// found. A line that holds two markers is listed twice.
std::string crash_lines(const std::string &log) {
  const char *markers[] = {"Plug-in crashed", "may have crashed", "terminated:", "fatal error",
                           "Killed",          "AddressSanitizer", "runtime error:", "LeakSanitizer"};
  std::istringstream lines(log);
  std::string line, found;
  while (std::getline(lines, line))
    for (const char *marker : markers)
      if (line.find(marker) != std::string::npos) found += line + "\n";
  return found;
}

// Queues the row's script in the session, so it must be called before the session runs. The number
// of rows so far gives the file names their unique part: row0, row1 and so on.
void add_row(GimpSession &session, std::vector<Row> &rows, Row row) {
  row.files = add_layer_case(session, "row" + std::to_string(rows.size()), row.layer, row.call, row.before);
  rows.push_back(std::move(row));
}

Row refused(std::string name, PluginCall call, int status, std::string message) {
  Row row;
  row.name = std::move(name);
  // The length of the name serves as the seed, read from row.name because name has been moved
  // from. Names of equal length share a picture, which does no harm.
  row.layer = photo(static_cast<uint32_t>(row.name.size()));
  row.call = call;
  row.status = status;
  row.message = std::move(message);
  return row;
}

// Status and message keep the defaults of Row; expect_row reads an empty message as a call that
// succeeds.
Row processed(std::string name, HostLayer layer, PluginCall call, const FilterSettings &settings) {
  Row row;
  row.name = std::move(name);
  row.layer = std::move(layer);
  row.call = call;
  row.after = After::AsTheCore;
  row.core_settings = settings;
  return row;
}

PluginCall gauss(double xsigma, double ysigma) {
  PluginCall c;
  c.method = METHOD_GAUSS;
  c.xsigma = xsigma;
  c.ysigma = ysigma;
  return c;
}

// The method is a parameter so that rows can send a number other than METHOD_POLYNOME along with
// the same fit settings.
PluginCall polynome(int nsamples, int degree_x, int degree_y, int method) {
  PluginCall c;
  c.method = method;
  c.nsamples = nsamples;
  c.degree_x = degree_x;
  c.degree_y = degree_y;
  return c;
}

// The template is Scheme text, evaluated when the script runs: a plain id, a name such as "layer",
// or code that builds a drawable and returns it.
PluginCall color(const std::string &template_expr) {
  PluginCall c;
  c.method = METHOD_COLOR;
  c.template_expr = template_expr;
  return c;
}

void expect_row(const GimpSession &session, const Row &row) {
  SCOPED_TRACE(row.name);
  EXPECT_TRUE(session.outcomes()[row.files.command].ok) << session.outcomes()[row.files.command].error;
  const CallResult result = GimpSession::read_call_result(row.files.result);
  EXPECT_EQ(result.status, row.status) << result.message;
  // A success returns the status alone, an error the status and a message.
  if (row.message.empty()) {
    EXPECT_EQ(result.values, 1) << result.message;
  } else {
    EXPECT_EQ(result.values, 2);
    EXPECT_NE(result.message.find(row.message), std::string::npos) << result.message;
  }
  HostLayer layer = row.layer;
  const std::vector<uint8_t> before = GimpSession::read_bytes(row.files.layer_before);
  // A row that converts or regroups its layer first no longer has the bytes it was built with, so
  // the dump before the call becomes the reference. For other rows that dump must equal the built
  // layer, which shows that the set-up worked.
  if (row.converted)
    layer.pixels = before;
  else
    EXPECT_EQ(first_difference(layer.pixels, before, layer.width, bytes_per_pixel(layer.type)), "") << "before";
  const std::vector<uint8_t> after = GimpSession::read_bytes(row.files.layer_after);
  // A refused call is held to the bytes before it, a processed one to the core's result for those
  // same bytes.
  const std::vector<uint8_t> expected = row.after == After::Unchanged ? layer.pixels : expected_result(row, layer);
  EXPECT_EQ(first_difference(expected, after, layer.width, bytes_per_pixel(layer.type)), "");
}
