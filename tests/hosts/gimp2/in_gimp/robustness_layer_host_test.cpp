// SPDX-License-Identifier: GPL-3.0-or-later
// Layers a script or a user can hand the plug-in beyond a plain RGB or grey
// layer, in the real GIMP 2.10: indexed ones, groups, locked pixels, a layer
// in no image, a locked alpha and a selection; high bit depth has
// precision_host_tests. Each call must end with its status, message and
// bytes; docs/robustness.md lists the same rows under "Layers".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "robustness_rows.h"

namespace {

const std::string UNCHANGED = "; the layer is unchanged";
const std::string RGB_OR_GREY =
    "Pellisand works only with RGB and grey layers; convert the image to RGB or Grayscale first (Image > Mode)";
const std::string TO_INDEXED = "(gimp-image-convert-indexed img 0 0 16 FALSE FALSE \"\")";
// Moves the layer into a new group at the top of the image.
const std::string INTO_GROUP =
    "(let ((g (car (gimp-layer-group-new img)))) (gimp-image-insert-layer img g 0 -1)"
    " (gimp-image-reorder-item img layer g 0))";
const std::string ITS_GROUP = "(car (gimp-item-get-parent layer))";

Row changed_first(Row row, std::string before) {
  row.before = std::move(before);
  row.converted = true;
  return row;
}

void add_refused_rows(GimpSession &s, std::vector<Row> &rows) {
  const std::string indexed = "Pellisand: the layer is indexed; " + RGB_OR_GREY + UNCHANGED;
  add_row(s, rows, changed_first(refused("indexed layer, Gauss", gauss(2, 2), PDB_EXECUTION_ERROR, indexed), TO_INDEXED));
  add_row(s, rows, changed_first(refused("indexed layer, colour", color("layer"), PDB_EXECUTION_ERROR, indexed), TO_INDEXED));

  // A grey layer has as many channels as an indexed template without alpha:
  // only the indexed check stands between it and matching palette indices.
  Row grey_layer = refused("indexed template", color("(let* ((ti (car (gimp-image-new 9 7 0)))"
                                                     " (tl (car (gimp-layer-new ti 9 7 0 \"t\" 100 0))))"
                                                     " (gimp-image-insert-layer ti tl 0 -1) (gimp-drawable-fill tl 4)"
                                                     " (gimp-image-convert-indexed ti 0 0 16 FALSE FALSE \"\") tl)"),
                           PDB_EXECUTION_ERROR, " is indexed; " + RGB_OR_GREY + UNCHANGED);
  grey_layer.layer = layer_of(9, 7, GRAY, 31);
  add_row(s, rows, grey_layer);

  // Only the group's projection can be dumped: it is as before exactly when
  // the layer in it is.
  PluginCall group = gauss(2, 2);
  group.drawable_expr = ITS_GROUP;
  add_row(s, rows, changed_first(refused("layer group", group, PDB_EXECUTION_ERROR,
                                         "Pellisand: the layer is a layer group, whose pixels GIMP composes "
                                         "from its layers; choose one of its layers" + UNCHANGED),
                                 INTO_GROUP));
  Row locked = refused("locked pixels", gauss(2, 2), PDB_EXECUTION_ERROR,
                       "Pellisand: the layer's pixels are locked (\"Lock pixels\" in the Layers dialog); "
                       "unlock them first" + UNCHANGED);
  locked.before = "(gimp-item-set-lock-content layer TRUE)";
  add_row(s, rows, locked);
  Row locked_group = refused("pixels locked by the group", color("layer"), PDB_EXECUTION_ERROR,
                             " that holds the layer has its pixels locked; unlock them first" + UNCHANGED);
  locked_group.before = INTO_GROUP + " (gimp-item-set-lock-content " + ITS_GROUP + " TRUE)";
  add_row(s, rows, locked_group);

  // No check before the read foresees this one: GIMP's refusal of the merge
  // itself must come back as an error.
  PluginCall detached = gauss(2, 2);
  detached.drawable_expr = "(car (gimp-layer-copy layer FALSE))";
  add_row(s, rows, changed_first(refused("layer in no image", detached, PDB_EXECUTION_ERROR,
                                         "cannot be used because it has not been added to an image)" + UNCHANGED),
                                 ""));
}

Row processed_as(std::string name, HostLayer layer, const PluginCall &call, After after, std::string before) {
  Row row = processed(std::move(name), std::move(layer), call, settings_of(call));
  row.after = after;
  row.before = std::move(before);
  return row;
}

void add_processed_rows(GimpSession &s, std::vector<Row> &rows) {
  const std::string lock_alpha = "(gimp-layer-set-lock-alpha layer TRUE)";
  add_row(s, rows, processed_as("alpha locked, RGBA, Gauss", layer_of(9, 7, RGBA, 41), gauss(2, 2),
                                After::AsTheCoreAlphaKept, lock_alpha));
  add_row(s, rows, processed_as("alpha locked, RGBA, Polynome", layer_of(9, 7, RGBA, 42), polynome(200),
                                After::AsTheCoreAlphaKept, lock_alpha));
  add_row(s, rows, processed_as("alpha locked, grey with alpha, colour", layer_of(9, 7, GRAYA, 43), color("layer"),
                                After::AsTheCoreAlphaKept, lock_alpha));

  // Columns 2..5, rows 1..3; computed from the whole layer, applied inside.
  const std::string select = "(gimp-image-select-rectangle img 2 2 1 4 3)";
  for (const PluginCall &call : {gauss(2, 2), color("layer")}) {
    Row row = processed_as(std::string("selection, ") + (call.method == METHOD_COLOR ? "colour" : "Gauss"),
                           photo(50 + call.method), call, After::AsTheCoreInSelection, select);
    row.selection = Rect{2, 1, 4, 3};
    add_row(s, rows, row);
  }
}

// The layer's brightest pixels take the template's brightest level.
void add_brightest_rows(GimpSession &s, std::vector<Row> &rows) {
  HostLayer flat = photo(70);
  flat.pixels.assign(flat.pixels.size(), 117);
  Row flat_row = processed("flat layer matched to itself", flat, color("layer"), settings_of(color("layer")));
  flat_row.after = After::Unchanged;
  add_row(s, rows, flat_row);

  HostLayer dark = photo(71);
  for (uint8_t &b : dark.pixels) b = b * 47 / 255;
  const std::string dark_file = s.write_bytes("dark-template", dark.pixels);
  Row dark_row = processed("dark template", photo(72), color("(pt-add-layer img 9 7 0 " + scheme_string(dark_file) + ")"),
                           settings_of(color("layer")));
  dark_row.template_layer = dark;
  add_row(s, rows, dark_row);

  add_row(s, rows, processed("photo matched to itself", photo(73), color("layer"), settings_of(color("layer"))));
}

void add_layer_rows(GimpSession &session, std::vector<Row> &rows) {
  add_refused_rows(session, rows);
  add_processed_rows(session, rows);
  add_brightest_rows(session, rows);
}

class LayerRobustnessHost : public RowSuite<add_layer_rows> {};

TEST_F(LayerRobustnessHost, EveryRowEndsWithItsStatusMessageAndLayer) {
  for (const Row &row : rows) expect_row(*session, row);
}

const Row &row_named(const std::vector<Row> &rows, const std::string &name) {
  return *std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.name == name; });
}

// Apart from the core: in each channel the layer's highest byte becomes the
// template's highest, and nothing goes above that plus one.
TEST_F(LayerRobustnessHost, TheBrightestPixelsTakeTheTemplatesBrightestLevel) {
  for (const char *name : {"dark template", "photo matched to itself"}) {
    SCOPED_TRACE(name);
    const Row &row = row_named(rows, name);
    const std::vector<uint8_t> &layer = row.layer.pixels;
    const std::vector<uint8_t> &templ = row.template_layer.pixels.empty() ? layer : row.template_layer.pixels;
    const std::vector<uint8_t> after = GimpSession::read_bytes(row.files.layer_after);
    ASSERT_EQ(after.size(), layer.size());
    for (int c = 0; c < 3; ++c) {
      int layer_top = 0, template_top = 0;
      for (size_t i = c; i < layer.size(); i += 3) {
        layer_top = std::max<int>(layer_top, layer[i]);
        template_top = std::max<int>(template_top, templ[i]);
      }
      for (size_t i = c; i < layer.size(); i += 3) {
        EXPECT_LE(after[i], template_top + 1) << "channel " << c;
        if (layer[i] == layer_top) {
          EXPECT_EQ(after[i], template_top) << "channel " << c;
        }
      }
    }
  }
}

TEST_F(LayerRobustnessHost, NoPlugInCrashedOrWasKilled) { EXPECT_EQ(crash_lines(session->log()), ""); }

}  // namespace
