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
};

// The defaults of the parameter table: the colour blur has sigmas of its own.
OperationSettings default_operation_settings();
