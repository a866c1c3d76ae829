// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/preview_key.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks which differences between two keys same_result takes notice of. The tests start from a
// key made here, edit a copy and state whether both still stand for the same result. The colour
// blur is switched on, so that the colour sigmas and the tile setting count unless a test turns it
// off.
PreviewKey key_of(int32_t method) {
  PreviewKey key;
  key.settings = default_operation_settings();
  key.settings.method = method;
  key.settings.color_blur = true;
  key.template_layer = 3;
  key.template_mask = 4;
  return key;
}

// The method belongs to the starting key; edit is applied to the copy alone, and same is the
// answer expected for the pair.
struct KeyCase {
  const char *change;
  int32_t method;
  std::function<void(PreviewKey *)> edit;
  bool same;
};

TEST(PreviewKey, OnlyWhatTheMethodReadsTellsResultsApart) {
  // Adding 1 makes a difference whatever the default is. Rows that assign a value and expect false
  // need a different starting value: strength must not default to 50, tile must be off and the
  // correction must not be CORRECTION_DIVIDE.
  const KeyCase cases[] = {
      {"nothing", METHOD_POLYNOME, [](PreviewKey *) {}, true},
      {"another method", METHOD_GAUSS, [](PreviewKey *k) { k->settings.method = METHOD_POLYNOME; }, false},
      {"method 7 is Polynome", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.method = 7; }, true},
      {"high-pass x sigma", METHOD_GAUSS, [](PreviewKey *k) { k->settings.hp_xsigma += 1; }, false},
      {"high-pass y sigma", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.hp_ysigma += 1; }, false},
      {"Gauss and degrees", METHOD_GAUSS, [](PreviewKey *k) { k->settings.degree_x += 1; }, true},
      {"Gauss and samples", METHOD_GAUSS, [](PreviewKey *k) { k->settings.nsamples += 1; }, true},
      {"Polynome x degree", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.degree_x += 1; }, false},
      {"Polynome y degree", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.degree_y += 1; }, false},
      {"Polynome samples", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.nsamples += 1; }, false},
      {"high-pass and template", METHOD_GAUSS, [](PreviewKey *k) { k->template_layer = 9; }, true},
      {"high-pass and colour sigma", METHOD_GAUSS, [](PreviewKey *k) { k->settings.color_xsigma += 1; }, true},
      {"colour template", METHOD_COLOR, [](PreviewKey *k) { k->template_layer = 9; }, false},
      {"colour template mask", METHOD_COLOR, [](PreviewKey *k) { k->template_mask = -1; }, false},
      {"colour blur", METHOD_COLOR, [](PreviewKey *k) { k->settings.color_blur = false; }, false},
      {"colour x sigma", METHOD_COLOR, [](PreviewKey *k) { k->settings.color_xsigma += 1; }, false},
      {"colour y sigma", METHOD_COLOR, [](PreviewKey *k) { k->settings.color_ysigma += 1; }, false},
      {"colour and high-pass sigma", METHOD_COLOR, [](PreviewKey *k) { k->settings.hp_xsigma += 1; }, true},
      {"high-pass divides", METHOD_GAUSS, [](PreviewKey *k) { k->settings.correction = CORRECTION_DIVIDE; }, false},
      {"colour and correction", METHOD_COLOR, [](PreviewKey *k) { k->settings.correction = CORRECTION_DIVIDE; },
       true},
      {"high-pass strength", METHOD_POLYNOME, [](PreviewKey *k) { k->settings.strength = 50; }, false},
      {"colour strength", METHOD_COLOR, [](PreviewKey *k) { k->settings.strength = 50; }, false},
      {"high-pass tile", METHOD_GAUSS, [](PreviewKey *k) { k->settings.tile = true; }, false},
      {"blurred colour tile", METHOD_COLOR, [](PreviewKey *k) { k->settings.tile = true; }, false},

  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.change);
    const PreviewKey a = key_of(c.method);
    PreviewKey b = a;
    c.edit(&b);
    EXPECT_EQ(same_result(a, b), c.same);
    // Asked both ways round, so a comparison that looked only at the first key's method would be
    // noticed.
    EXPECT_EQ(same_result(b, a), c.same);
  }
}

TEST(PreviewKey, UnblurredColourIgnoresItsSigmasAndTile) {
  PreviewKey a = key_of(METHOD_COLOR);
  a.settings.color_blur = false;
  PreviewKey b = a;
  // The blur is off in both keys before the edits. With it on, the table above expects the same
  // two changes to tell the results apart, so they matter to colour only through the blur.
  b.settings.color_xsigma = 9.0f;
  b.settings.tile = true;
  EXPECT_TRUE(same_result(a, b));
}

}  // namespace
