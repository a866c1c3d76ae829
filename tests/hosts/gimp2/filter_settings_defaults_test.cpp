// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "hosts/gimp2/filter_settings.h"

// The defaults are what a last-values run uses before any record is stored.
TEST(FilterSettingsDefaults, AreAPolynomeHighpassWithSigma64) {
  // Compares each field of the default record with a literal, so a changed default fails under its
  // own field name.
  const FilterSettings s = default_filter_settings();
  EXPECT_EQ(s.method, METHOD_POLYNOME);
  EXPECT_EQ(s.drawable, -1);
  EXPECT_EQ(s.drawable_mask, -1);
  // The underscore is needed because template is a C++ keyword.
  EXPECT_EQ(s.template_, -1);
  EXPECT_EQ(s.template_mask, -1);
  EXPECT_EQ(s.color_blur, 0);
  // These floats are exact in binary, so plain equality is enough.
  EXPECT_EQ(s.color_xsigma, 2.0f);
  EXPECT_EQ(s.color_ysigma, 2.0f);
  EXPECT_EQ(s.aux_xsigma, 16.0f);
  EXPECT_EQ(s.aux_ysigma, 16.0f);
  EXPECT_EQ(s.hp_xsigma, 64.0f);
  EXPECT_EQ(s.hp_ysigma, 64.0f);
  EXPECT_EQ(s.kpower, 2.0);
  EXPECT_EQ(s.degree_x, 3u);
  EXPECT_EQ(s.degree_y, 3u);
  EXPECT_EQ(s.nsamples, 10000u);
  EXPECT_EQ(s.copylf, 0);
}
