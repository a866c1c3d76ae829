// SPDX-License-Identifier: GPL-3.0-or-later
// plug-in-pellisand-extended as GIMP 2.10 runs it: the 13 parameters and
// then correction, strength and tile, compared byte for byte with the core
// given the same settings; with the later settings at their defaults it is
// plug-in-pellisand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/operations/memory_layer_host.h"
#include "core/settings/setting_source.h"
#include "host_case.h"
#include "run/run_operation.h"

namespace {

// Runs the extended procedure on one small RGB layer in GIMP and compares the layer it leaves with
// run_operation on the same pixels. SetUpTestSuite queues a command for each case and one
// last-values call, then runs them in a single session. Each test rebuilds the matching core
// settings, either from the case or from the two stored records, and compares bytes.
constexpr int WIDTH = 37;
constexpr int HEIGHT = 23;

// command and after are filled in by SetUpTestSuite; the table gives them only placeholders.
struct ExtendedCase {
  const char *name;
  int method;
  int correction;
  double strength;
  int tile;
  int command;
  std::string after;
};

// The sigmas of 3 and the 500 samples repeat literals in the command that SetUpTestSuite writes.
// The two places have to change together, or the core would be run with other settings than the
// plug-in.
OperationSettings settings_of(const ExtendedCase &c) {
  SettingValues values;
  values.set(procedure_parameter(PARAM_METHOD), c.method);
  values.set(procedure_parameter(PARAM_XSIGMA), 3.0);
  values.set(procedure_parameter(PARAM_YSIGMA), 3.0);
  values.set(procedure_parameter(PARAM_NSAMPLES), 500);
  values.set(extended_setting(EXTENDED_CORRECTION), c.correction);
  values.set(extended_setting(EXTENDED_STRENGTH), c.strength);
  values.set(extended_setting(EXTENDED_TILE), c.tile);
  return read_operation_settings(values);
}

// Runs the whole operation in memory: the pixels go into host.layer and the output is read from
// host.result.
std::vector<uint8_t> core_bytes(const HostLayer &layer, const OperationSettings &settings) {
  MemoryLayerHost host;
  // Three channels, as the layers here are RGB; a layer of another type would need another count.
  host.layer = make_layer_image(layer.width, layer.height, 3);
  std::copy(layer.pixels.begin(), layer.pixels.end(), host.layer.bytes.get());
  const CoreStatus status = run_operation(host, settings);
  EXPECT_TRUE(status.ok) << status.message;
  return std::vector<uint8_t>(host.result.bytes.get(), host.result.bytes.get() + host.result.sample_count());
}

// A record for gimp-procedural-db-set-data, as a Scheme vector.
template <typename Record>
std::string record_vector(const Record &record) {
  // The record is read as raw bytes, so it has to be a plain struct without pointers or owned
  // memory.
  const auto *bytes = reinterpret_cast<const uint8_t *>(&record);
  std::ostringstream out;
  // The byte count goes before the vector because gimp-procedural-db-set-data takes it first; for
  // the 72-byte settings record the text starts with "72 #(".
  out << sizeof record << " #(";
  for (size_t i = 0; i < sizeof record; ++i) out << int(bytes[i]) << " ";
  out << ")";
  return out.str();
}

class ExtendedHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<GimpSession>();
    // One pixel file serves every case, since each command makes its own image from it and deletes
    // that image afterwards.
    const std::string pixels = session->write_bytes("layer.pixels", layer.pixels);
    // The reference matters: the command and file name are written back into the static table,
    // where the tests look them up.
    for (ExtendedCase &c : cases) {
      c.after = session->file(std::string(c.name) + ".after");
      std::ostringstream s;
      s << "(let* ((img (pt-image " << WIDTH << " " << HEIGHT << " 0)) (layer (pt-add-layer img " << WIDTH << " "
        << HEIGHT << " 0 " << scheme_string(pixels) << ")))"
        << " (plug-in-pellisand-extended RUN-NONINTERACTIVE img layer " << c.method
        << " -1 0 3.0 3.0 2.0 3 3 500 0 " << c.correction << " " << scheme_float(c.strength) << " " << c.tile
        << ") (pt-dump layer " << scheme_string(c.after) << ") (gimp-image-delete img))";
      c.command = session->add(s.str());
    }
    // Repeat and last-values calls take both stored records.
    stored = default_filter_settings();
    stored.method = METHOD_GAUSS;
    // The sigmas differ from each other and from the default 64, so swapped axes or an ignored
    // record would change the settings used.
    stored.hp_xsigma = 4.0f;
    stored.hp_ysigma = 2.0f;
    stored_extended.value[EXTENDED_CORRECTION] = CORRECTION_DIVIDE;
    stored_extended.value[EXTENDED_STRENGTH] = 75;
    stored_extended.value[EXTENDED_TILE] = 1;
    PluginCall last;
    // Run mode 2 makes the plug-in use stored values. Both records are stored under their own
    // procedure names ahead of the call, in the same command.
    last.run_mode = 2;
    last_values = add_layer_case(*session, "last-values", layer, last,
                                 "(gimp-procedural-db-set-data \"plug-in-pellisand\" " + record_vector(stored) +
                                     ") (gimp-procedural-db-set-data \"plug-in-pellisand-extended\" " +
                                     record_vector(stored_extended) + ")");
    // All commands run here together, so every case has to be queued before this line.
    ran = session->run();
  }
  static void TearDownTestSuite() { session.reset(); }

  static inline const HostLayer layer = layer_of(WIDTH, HEIGHT, 0, 11);
  // After the name come method, correction, strength and tile. The cases cover both methods, with
  // strengths of 0, 50 and 100 and with tiling off and on.
  static inline ExtendedCase cases[] = {
      {"gauss defaults", METHOD_GAUSS, 0, 100, 0, -1, ""},
      {"gauss divide half tile", METHOD_GAUSS, 1, 50, 1, -1, ""},
      {"polynome divide tile", METHOD_POLYNOME, 1, 100, 1, -1, ""},
      {"polynome none", METHOD_POLYNOME, 0, 0, 0, -1, ""},
  };
  static inline FilterSettings stored;
  static inline ExtendedRecord stored_extended = default_extended_record();
  static inline LayerCase last_values;
  static inline std::unique_ptr<GimpSession> session;
  static inline bool ran = false;
};

TEST_F(ExtendedHost, PassesTheLaterSettingsToTheCore) {
  // Checked in each test, because a failed run leaves no dumps to compare.
  ASSERT_TRUE(ran) << session->log();
  for (const ExtendedCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(session->outcomes()[c.command].ok) << session->outcomes()[c.command].error;
    EXPECT_EQ(first_difference(core_bytes(layer, settings_of(c)), GimpSession::read_bytes(c.after), WIDTH, 3), "");
  }
}


TEST_F(ExtendedHost, LastValuesTakeTheStoredLaterSettings) {
  ASSERT_TRUE(ran) << session->log();
  ASSERT_TRUE(session->outcomes()[last_values.command].ok) << session->outcomes()[last_values.command].error;
  // Both stored records go into the expected settings, so a plug-in that read only the first would
  // not get the divide correction, the strength of 75 or the tiling.
  EXPECT_EQ(first_difference(core_bytes(layer, operation_settings_of(stored, stored_extended)),
                             GimpSession::read_bytes(last_values.layer_after), WIDTH, 3),
            "");
}

}  // namespace
