// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the robustness table in the real GIMP: one call each, with the
// status, message and layer bytes it must end with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gimp_session.h"
#include "host_case.h"
#include "hosts/gimp2/filter_settings.h"

constexpr int RGB = 0, RGBA = 1, GRAY = 2, GRAYA = 3;

// The layer's bytes after the call: as before it; as the core computes them
// from the whole layer; that, but with the alpha bytes as before (GIMP keeps
// a locked alpha); or that within the selection and as before outside it.
enum class After { Unchanged, AsTheCore, AsTheCoreAlphaKept, AsTheCoreInSelection };

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Row {
  std::string name;
  HostLayer layer;
  PluginCall call;
  std::string before;  // Scheme run once the layer exists, before the call
  int status = PDB_SUCCESS;
  std::string message;  // part of the returned message; empty: no message
  After after = After::Unchanged;
  Rect selection;  // for AsTheCoreInSelection
  // `before` changes how GIMP holds the layer (mode, precision): the bytes
  // it hands over just before the call, not `layer`'s, are the reference.
  bool converted = false;
  // For the colour adjustment against another template than the layer: its
  // bytes, which the row's template expression fills in (as many channels).
  HostLayer template_layer;
  FilterSettings core_settings;  // what the plug-in must have run with, for AsTheCore
  LayerCase files;
};

// A small RGB layer.
HostLayer photo(uint32_t seed);

// The bytes of a record as a Scheme vector: `size` bytes, the record's first.
std::string record_bytes(const FilterSettings &s, size_t size);
// Scheme that stores `size` bytes of `s` as the plug-in's last values.
std::string store(const FilterSettings &s, size_t size);

// A call that must fail with `status` and `message` and leave the layer.
Row refused(std::string name, PluginCall call, int status, std::string message);
// A call that must succeed and give what the core gives with `settings`.
Row processed(std::string name, HostLayer layer, PluginCall call, const FilterSettings &settings);

PluginCall gauss(double xsigma, double ysigma);
PluginCall polynome(int nsamples, int degree_x = 3, int degree_y = 3, int method = METHOD_POLYNOME);
// The colour adjustment with the template given as a Scheme expression.
PluginCall color(const std::string &template_expr);

void add_row(GimpSession &session, std::vector<Row> &rows, Row row);

// The checks every row gets once the session has run: the command returned,
// the status and message, and the layer's bytes.
void expect_row(const GimpSession &session, const Row &row);

// Lines of GIMP's log that tell of a plug-in that did not end by returning.
std::string crash_lines(const std::string &log);

// A suite whose rows all run in one GIMP start: AddRows adds them to the
// session, and every test of the suite sees the session and its rows.
template <void (*AddRows)(GimpSession &session, std::vector<Row> &rows)>
class RowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    AddRows(*session, rows);
    ran = session->run();
  }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override { ASSERT_TRUE(ran) << session->log(); }

  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<Row> rows;
  static inline bool ran = false;
};
