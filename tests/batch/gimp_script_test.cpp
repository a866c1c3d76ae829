// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gimp_route/gimp_script.h"

#include <gtest/gtest.h>

// Checks the Scheme script written for a GIMP batch run: how strings are quoted, that the files'
// steps come in order, and how the procedure is called under GIMP 2 and GIMP 3. The tests compare
// the script's text and start no GIMP.
TEST(SchemeString, EscapesQuotesAndBackslashesOnly) {
  // Parentheses, a semicolon, a dollar sign and a raw newline have no special meaning inside a
  // Scheme string, so they pass unchanged.
  EXPECT_EQ(scheme_string("a\"b\\c(d);$(e)\n"), "\"a\\\"b\\\\c(d);$(e)\n\"");
}

TEST(GimpScript, GivesEachFileAGuardedStepInOrder) {
  GimpRun run;
  run.settings = default_operation_settings();
  run.marker_folder = "/tmp/m";
  run.steps = {{"/tmp/m/in-0.png", "/tmp/m/dir-0/.p.png", "png", 0}, {"/tmp/m/in-1.jpg", "/tmp/m/dir-1/.p.jpg", "jpeg", 50}};
  const std::string script = gimp_script(2, run);
  // The quoted number is the step's position in run.steps, followed by the step's four fields in
  // their order.
  const size_t first = script.find("(pellisand-step \"0\" \"/tmp/m/in-0.png\" \"/tmp/m/dir-0/.p.png\" \"png\" 0)");
  const size_t second = script.find("(pellisand-step \"1\" \"/tmp/m/in-1.jpg\" \"/tmp/m/dir-1/.p.jpg\" \"jpeg\" 50)");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // This run names no template, and the script says so with Scheme's false.
  EXPECT_NE(script.find("(define pellisand-template-path #f)"), std::string::npos);
}

// The procedure's call: GIMP 2.10's extended one takes all 16 by position,
// the carried kpower and copylf at their defaults; GIMP 3 by name, a choice
// by its nick, without its aux arguments.
TEST(GimpScript, CallsTheProcedureWithTheRunsSettings) {
  GimpRun run;
  run.settings = default_operation_settings();
  run.settings.method = METHOD_COLOR;
  run.settings.color_blur = true;
  // The high-pass and the colour adjustment have their own sigma fields, but the call has one
  // pair. Both get the same values here.
  run.settings.hp_xsigma = run.settings.color_xsigma = 2.5f;
  // The nearest float to 0.1 is slightly above it. Nine significant digits, 0.100000001, are
  // enough to read the same float back.
  run.settings.hp_ysigma = run.settings.color_ysigma = 0.1f;
  run.settings.degree_x = 4;
  run.settings.correction = CORRECTION_DIVIDE;
  run.settings.strength = 37.5;
  // The script asks for the template just when its method is 0, the number both expected calls
  // carry for METHOD_COLOR, and passes -1 otherwise.
  const std::string templ = "(if (= pellisand-method 0) (pellisand-template) -1)";
  const std::pair<int, std::string> expected[] = {
      {2, "(plug-in-pellisand-extended RUN-NONINTERACTIVE img layer 0 " + templ +
              " 1 2.5 0.100000001 2.0 4 3 10000 0 1 37.5 0))"},
      {3, "(plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer) #:method 0"
          " #:template " + templ + " #:color-blur 1 #:xsigma 2.5 #:ysigma 0.100000001 #:degree-x 4"
          " #:degree-y 3 #:nsamples 10000 #:correction \"divide\" #:strength 37.5 #:tile 0))"},
  };
  for (const auto &[gimp_major, call] : expected)
    EXPECT_NE(gimp_script(gimp_major, run).find("(define (pellisand-run img layer)\n  " + call + "\n"),
              std::string::npos)
        << gimp_script(gimp_major, run);
}
