// SPDX-License-Identifier: GPL-3.0-or-later
// What the two operations read of a run's settings. Each host fills it from
// its own storage (GIMP 2.10's stored record, GIMP 3's procedure config, the
// batch tool's options); the core knows nothing else about a run.
#pragma once

#include <cstdint>

enum : int32_t {
  METHOD_COLOR = 0,
  METHOD_GAUSS = 1,
  METHOD_POLYNOME = 2,
};

// How the high-pass takes the low frequencies L out of a level v.
enum : int32_t {
  CORRECTION_SUBTRACT = 0,  // (v - L) + mean
  CORRECTION_DIVIDE = 1,    // v * mean / L where L > 0, else v
};

struct OperationSettings {
  int32_t method;  // 0 colour adjustment, 1 Gauss, any other value Polynome
  bool color_blur;
  float color_xsigma;
  float color_ysigma;
  float hp_xsigma;
  float hp_ysigma;
  // Compared as unsigned numbers: a negative degree from a script enables every term.
  uint32_t degree_x;
  uint32_t degree_y;
  uint32_t nsamples;
  int32_t correction;  // the high-pass's; any value but CORRECTION_DIVIDE subtracts
  // How much of the change is applied, 0 to 100 percent: (1 - t) v + t v'
  // with t = strength / 100; at 100 exactly v'.
  double strength;
  // The layer is one tile of a repeating pattern: the blur wraps around the
  // edges and the Polynome fits a periodic surface.
  bool tile;
};

// The defaults of the parameter table: the colour blur has sigmas of its own.
OperationSettings default_operation_settings();
