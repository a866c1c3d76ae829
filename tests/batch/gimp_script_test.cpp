#include "batch/gimp_script.h"

#include <gtest/gtest.h>

TEST(SchemeString, EscapesQuotesAndBackslashesOnly) {
  EXPECT_EQ(scheme_string("a\"b\\c(d);$(e)\n"), "\"a\\\"b\\\\c(d);$(e)\n\"");
}

TEST(GimpScript, GivesEachFileAGuardedStepInOrder) {
  GimpRun run;
  run.settings = default_operation_settings();
  run.marker_folder = "/tmp/m";
  run.steps = {{"/tmp/m/in-0.png", "/tmp/m/dir-0/.p.png", "png", 0}, {"/tmp/m/in-1.jpg", "/tmp/m/dir-1/.p.jpg", "jpeg", 50}};
  const std::string script = gimp_script(2, run);
  const size_t first = script.find("(pellisand-step \"0\" \"/tmp/m/in-0.png\" \"/tmp/m/dir-0/.p.png\" \"png\" 0)");
  const size_t second = script.find("(pellisand-step \"1\" \"/tmp/m/in-1.jpg\" \"/tmp/m/dir-1/.p.jpg\" \"jpeg\" 50)");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(script.find("(define pellisand-xsigma 64.0)"), std::string::npos);
  EXPECT_NE(script.find("(define pellisand-template-path #f)"), std::string::npos);
}
