// SPDX-License-Identifier: GPL-3.0-or-later
#include "host_case.h"

#include <sstream>

#include "core/color/color_pixels.h"
#include "core/highpass/highpass_pixels.h"
#include "core/planes/channel_conversion.h"

// Type 3 falls to the default, as does any number outside 0 to 3.
int bytes_per_pixel(int layer_type) {
  switch (layer_type) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 1;
    default: return 2;
  }
}

// A xorshift generator with 32 bits of state, of which the top byte is taken at each step. The
// same seed gives the same bytes on every platform.
std::vector<uint8_t> pattern_bytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  // Adding 1 starts seed 0 at state 1. A state of 0 would stay 0 through every shift and give only
  // zero bytes.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; ++i) {
    // From state 1 the three steps give 8193, 8193 and 270369, whose top byte is 0.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes[i] = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

HostLayer layer_of(int width, int height, int type, uint32_t seed) {
  HostLayer l;
  l.width = width;
  l.height = height;
  l.type = type;
  // The cast makes the whole product a size_t. A 29 by 19 RGB layer takes 29 * 19 * 3 = 1653
  // bytes.
  l.pixels = pattern_bytes(static_cast<size_t>(width) * height * bytes_per_pixel(type), seed);
  return l;
}

CoreStatus core_result(const HostLayer &layer, const std::string &mask_after, const FilterSettings &settings,
                       std::vector<uint8_t> *pixels) {
  *pixels = layer.pixels;
  std::vector<float> weights;
  // An empty path leaves the weights empty, and the core then gets a null pointer for "no mask".
  if (!mask_after.empty()) {
    const std::vector<uint8_t> mask = GimpSession::read_bytes(mask_after);
    // Sized before the conversion, which writes through the bare pointer.
    weights.resize(mask.size());
    read_channel(layer.height, weights.data(), layer.width, mask.data(), layer.width, 1, 0);
  }
  const float *w = weights.empty() ? nullptr : weights.data();
  const int bpp = bytes_per_pixel(layer.type);
  const OperationSettings core = operation_settings_of(settings);
  // The layer is its own template here, so the template argument is the untouched input while
  // `pixels` is the separate copy that gets changed. Both sides share the same weights.
  if (settings.method == METHOD_COLOR)
    return match_pixels_to_template(pixels->data(), layer.width, layer.height, w, layer.pixels.data(), layer.width,
                                    layer.height, w, bpp, core, {});
  SamplingGenerator generator;
  return highpass_pixels(pixels->data(), layer.width, layer.height, bpp, bpp, w, core, &generator, {});
}

// `image`, `drawable` and the call's template are Scheme expressions and go in unquoted. The order
// has to follow the parameters of pt-call in the session's prelude, where the result file comes
// first.
std::string call_expression(const std::string &result_file, const std::string &image,
                            const std::string &drawable, const PluginCall &call) {
  std::ostringstream s;
  s << "(pt-call " << scheme_string(result_file) << " " << call.run_mode << " " << image << " " << drawable
    << " " << call.method << " " << call.template_expr << " " << call.color_blur << " "
    << scheme_float(call.xsigma) << " " << scheme_float(call.ysigma) << " " << scheme_float(call.kpower)
    << " " << call.degree_x << " " << call.degree_y << " " << call.nsamples << " " << call.copylf << " "
    << call.nparams << ")";
  return s.str();
}

// Writes the input files at once but only queues the Scheme; the output files appear when the
// session runs. The name has to be unique in the session, since it is the stem of all the case's
// files.
LayerCase add_layer_case(GimpSession &session, const std::string &name, const HostLayer &layer,
                         const PluginCall &call, const std::string &before) {
  LayerCase c;
  c.result = session.file(name + ".result");
  c.layer_before = session.file(name + ".before");
  c.layer_after = session.file(name + ".after");
  const std::string pixels = session.write_bytes(name + ".pixels", layer.pixels);
  std::ostringstream s;
  s << "(let* ((img (pt-image " << layer.width << " " << layer.height << " " << layer.type << "))"
    << " (layer (pt-add-layer img " << layer.width << " " << layer.height << " " << layer.type << " "
    << scheme_string(pixels) << "))";
  // Without a mask, `mask` is still bound, to -1, so the variable exists in either case for the
  // Scheme in `before`.
  if (layer.mask.empty()) {
    s << " (mask -1))";
  } else {
    c.mask_after = session.file(name + ".mask");
    const std::string mask = session.write_bytes(name + ".maskin", layer.mask);
    // The mask is dumped right after it is filled, ahead of `before` and the call.
    s << " (mask (pt-add-mask layer " << scheme_string(mask) << ")))"
      << " (pt-dump mask " << scheme_string(c.mask_after) << ")";
  }
  // The drawable's expression is evaluated once, after `before`, and bound to `target`, so both
  // dumps and the call concern the same drawable.
  s << " " << before << " (let ((target " << call.drawable_expr << ")) (pt-dump target "
    << scheme_string(c.layer_before) << ") " << call_expression(c.result, "img", "target", call)
    << " (pt-dump target " << scheme_string(c.layer_after) << ")))";
  c.command = session.add(s.str());
  return c;
}

FilterSettings settings_of(const PluginCall &call) {
  FilterSettings s = default_filter_settings();
  s.method = call.method;
  s.color_blur = call.color_blur;
  // A call has one pair of sigmas, while the settings hold three. All three get the same values,
  // so whichever pair a method reads matches the call.
  s.color_xsigma = s.aux_xsigma = s.hp_xsigma = static_cast<float>(call.xsigma);
  s.color_ysigma = s.aux_ysigma = s.hp_ysigma = static_cast<float>(call.ysigma);
  s.kpower = call.kpower;
  s.degree_x = static_cast<uint32_t>(call.degree_x);
  s.degree_y = static_cast<uint32_t>(call.degree_y);
  s.nsamples = static_cast<uint32_t>(call.nsamples);
  s.copylf = call.copylf;
  return s;
}

