// SPDX-License-Identifier: GPL-3.0-or-later
// The stored-record rows of the robustness table in interactive mode: the
// dialog opens on whatever the host hands back, the driver presses OK as a
// user would, and the call must still end with a defined status, message
// and layer. Runs on an X display, like the dialog's own host tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "dialog_driver.h"
#include "robustness_rows.h"

namespace {

constexpr const char *SETTINGS_TITLE = "Pellisand 0.11";

class RobustnessDialogHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string missing;
    if (!display_tools_available(&missing)) {
      setup_error = "missing: " + missing;
      return;
    }
    session = std::make_unique<GimpSession>();
    const FilterSettings defaults = default_filter_settings();
    PluginCall interactive;
    interactive.run_mode = 0;
    for (size_t size : {10, 71, 73, 200}) {
      Row row = processed("interactive, stored record of " + std::to_string(size) + " bytes", photo(30),
                          interactive, defaults);
      // Replaces what the previous row stored.
      row.before = store(defaults, size);
      add_row(*session, rows, row);
    }
    add_rows_for_bad_records(interactive);

    std::vector<DialogStep> steps(rows.size(), DialogStep{SETTINGS_TITLE, {}, Answer::Ok});
    DialogDriver driver(steps, session->ready_marker());
    ran = session->run(400);
    driver.stop();
    answered = driver.answered();
    for (const std::string &p : driver.problems()) driver_problems += p + "\n";
  }

  static void add_rows_for_bad_records(const PluginCall &interactive) {
    const FilterSettings defaults = default_filter_settings();
    FilterSettings nan = defaults;
    nan.hp_xsigma = std::nanf("");
    Row nan_row = refused("interactive, stored NaN sigma", interactive, PDB_CALLING_ERROR, "Pellisand: xsigma is nan; ");
    nan_row.before = store(nan, 72);
    add_row(*session, rows, nan_row);

    FilterSettings huge = defaults;
    huge.nsamples = 0xFFFFFFFFu;
    Row huge_row = refused("interactive, stored huge nsamples", interactive, PDB_EXECUTION_ERROR,
                           "Pellisand: nsamples 4294967295 is more samples than memory can hold");
    huge_row.before = store(huge, 72);
    add_row(*session, rows, huge_row);

    FilterSettings other = defaults;
    other.method = 99;
    other.nsamples = 300;
    Row other_row = processed("interactive, stored method 99", photo(31), interactive, other);
    other_row.before = store(other, 72);
    add_row(*session, rows, other_row);
  }

  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override {
    ASSERT_EQ(setup_error, "");
    ASSERT_TRUE(ran) << session->log();
    ASSERT_EQ(driver_problems, "");
    ASSERT_EQ(answered, static_cast<int>(rows.size()));
  }

  static inline std::unique_ptr<GimpSession> session;
  static inline std::vector<Row> rows;
  static inline std::string setup_error, driver_problems;
  static inline int answered = 0;
  static inline bool ran = false;
};

TEST_F(RobustnessDialogHost, EveryRowEndsWithItsStatusMessageAndLayer) {
  for (const Row &row : rows) expect_row(*session, row);
}

TEST_F(RobustnessDialogHost, NoPlugInCrashedOrWasKilled) { EXPECT_EQ(crash_lines(session->log()), ""); }

}  // namespace
