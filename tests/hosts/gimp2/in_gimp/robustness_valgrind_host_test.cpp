// SPDX-License-Identifier: GPL-3.0-or-later
// One run of each method with the plug-in under valgrind's memcheck, started
// by GIMP's own debug wrapper: every run must give the core's bytes and
// memcheck must report no invalid access on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "robustness_rows.h"

namespace {

bool valgrind_available() { return std::system("valgrind --version >/dev/null 2>&1") == 0; }

// Why these runs cannot be made here, or "" when they can.
std::string unavailable() {
  // Valgrind cannot run a plug-in built with ASan.
  if (std::getenv("PELLISAND_TEST_SANITIZED")) return "the plug-in is built with ASan";
  if (!valgrind_available()) return "valgrind is not installed";
  return "";
}

class ValgrindHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!unavailable().empty()) return;
    session = std::make_unique<GimpSession>();
    logs = session->file("memcheck");
    std::filesystem::create_directory(logs);
    session->set_env("GIMP_PLUGIN_DEBUG_WRAP", "pellisand");
    session->set_env("GIMP_PLUGIN_DEBUG_WRAPPER", "valgrind --tool=memcheck --log-file=" + logs + "/%p.log");

    HostLayer layer = layer_of(40, 30, RGBA, 77);
    layer.mask = pattern_bytes(40 * 30, 78);
    PluginCall blurred_color = color("layer");
    blurred_color.color_blur = 1;
    for (const PluginCall &call : {blurred_color, gauss(3, 5), polynome(1000)})
      add_row(*session, rows,
              processed("method " + std::to_string(call.method) + " under memcheck", layer, call, settings_of(call)));
    ran = session->run(600);
  }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override {
    if (!unavailable().empty()) GTEST_SKIP() << unavailable();
    ASSERT_TRUE(ran) << session->log();
  }

  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<Row> rows;
  static inline std::string logs;
  static inline bool ran = false;
};

TEST_F(ValgrindHost, EveryMethodRunsCleanUnderMemcheck) {
  for (const Row &row : rows) expect_row(*session, row);
  EXPECT_EQ(crash_lines(session->log()), "");

  int reports = 0;
  for (const auto &entry : std::filesystem::directory_iterator(logs)) {
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().string());
    EXPECT_NE(text.find("ERROR SUMMARY: 0 errors"), std::string::npos) << text;
    ++reports;
  }
  // The plug-in asks its image's precision through a process of its own,
  // which memcheck watches too: two reports per run.
  EXPECT_EQ(reports, 2 * static_cast<int>(rows.size())) << "two memcheck reports per run";
}

}  // namespace
