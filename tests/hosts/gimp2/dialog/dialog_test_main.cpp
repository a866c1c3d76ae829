// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tests need a display; listing them (test discovery) does not.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!GTEST_FLAG_GET(list_tests) && !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "dialog_tests: cannot open a display (run through with_display.sh)\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
