// SPDX-License-Identifier: GPL-3.0-or-later
// One layer case in the real host: an image with a layer (and optionally its
// mask) filled from bytes, a call of plug-in-pellisand through the probe,
// and the layer's bytes afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/planes/core_status.h"
#include "core/settings/parameter_table.h"
#include "first_difference.h"
#include "gimp_session.h"
#include "hosts/gimp2/filter_settings.h"

// GIMP layer types: 0 RGB, 1 RGBA, 2 GRAY, 3 GRAYA.
int bytes_per_pixel(int layer_type);

struct HostLayer {
  int width = 0;
  int height = 0;
  int type = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> mask;  // empty: no mask
};

inline int int_default(int parameter) { return static_cast<int>(procedure_parameter(parameter).default_value); }

// A non-interactive call with the parameter table's defaults, but for a
// Gauss high-pass with a small sigma and few samples, which keep cases fast.
struct PluginCall {
  int run_mode = 1;
  int method = METHOD_GAUSS;
  std::string template_expr = "-1";  // Scheme expression for the template id
  int color_blur = int_default(PARAM_COLOR_BLUR);
  double xsigma = 3.0;
  double ysigma = 3.0;
  double kpower = procedure_parameter(PARAM_KPOWER).default_value;
  int degree_x = int_default(PARAM_DEGREE_X);
  int degree_y = int_default(PARAM_DEGREE_Y);
  int nsamples = 500;
  int copylf = int_default(PARAM_COPYLF);
  int nparams = PARAMETER_COUNT;
  // Scheme expression for the drawable passed, evaluated after the case's
  // `before`; the bytes before and after the call are those of this drawable.
  std::string drawable_expr = "layer";
};

struct LayerCase {
  int command = -1;
  std::string result;      // the probe's record of the call
  std::string layer_before; // the drawable's bytes just before the call
  std::string layer_after; // the drawable's bytes after the call
  std::string mask_after;  // mask bytes as the plug-in reads them (empty: no mask)
};

// Deterministic pseudo-random bytes, so failures reproduce.
std::vector<uint8_t> pattern_bytes(size_t count, uint32_t seed);

// A layer of pattern bytes, without a mask.
HostLayer layer_of(int width, int height, int type, uint32_t seed);

// Adds the case's command: `before` is Scheme run after the layer exists
// (with `img`, `layer` and `mask` bound) and before the call.
LayerCase add_layer_case(GimpSession &session, const std::string &name, const HostLayer &layer,
                         const PluginCall &call, const std::string &before = "");

// The call expression alone, for commands that build their own images.
std::string call_expression(const std::string &result_file, const std::string &image,
                            const std::string &drawable, const PluginCall &call);

// Settings a non-interactive call with `call` produces, for the core's side.
FilterSettings settings_of(const PluginCall &call);

// What the core makes of `layer` (with the mask bytes the plug-in read back,
// `mask_after`, or none when empty): the high-pass, or for method 0 the
// colour adjustment with the layer as its own template. A fresh generator,
// as each call is a new plug-in process. `pixels` receives the result.
CoreStatus core_result(const HostLayer &layer, const std::string &mask_after, const FilterSettings &settings,
                       std::vector<uint8_t> *pixels);


