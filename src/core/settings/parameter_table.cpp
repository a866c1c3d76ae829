// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/parameter_table.h"

#include <cstdint>
#include <limits>

#include "core/planes/blur_kernel.h"

namespace {

constexpr double INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr double INT32_HIGH = std::numeric_limits<int32_t>::max();
constexpr ValueRange ANY_INT32 = {INT32_LOW, INT32_HIGH};
constexpr ValueRange NO_RANGE = {0, 0};

// Sigmas above 0 whose kernel radius trunc(3 * sigma) fits the blur: the
// lower end itself is refused, as a zero sigma has no kernel.
ValueRange sigma_range() { return {0.0, static_cast<double>(max_blur_sigma())}; }

// When a run reads a member: the method always, the high-pass's settings in
// its methods, the colour blur's sigmas only when that blur is on.
bool always(const OperationSettings &) { return true; }
bool color_run(const OperationSettings &s) { return s.method == METHOD_COLOR; }
bool blurred_color_run(const OperationSettings &s) { return color_run(s) && s.color_blur; }
bool highpass_run(const OperationSettings &s) { return !color_run(s); }
bool polynome_run(const OperationSettings &s) { return highpass_run(s) && s.method != METHOD_GAUSS; }
// Whatever blurs: the high-pass, and the colour adjustment with its blur on.
bool blurring_run(const OperationSettings &s) { return highpass_run(s) || blurred_color_run(s); }

constexpr std::monostate CARRIED{};

const char *const CORRECTIONS[] = {"subtract", "divide", nullptr};

const ParameterInfo *parameters() {
  // Degrees and counts are taken bit for bit as GIMP 2.10 passed them, so a
  // script may pass any int32; the dialog offers what is meaningful.
  static const ParameterInfo table[PARAMETER_COUNT] = {
      {"run_mode", ParameterType::RUN_MODE, "Interactive, non-interactive", 0, {0, 2}, NO_RANGE, 0, CARRIED,
       nullptr, -1, nullptr, nullptr},
      {"image", ParameterType::IMAGE, "Input image (unused)", -1, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr},
      {"drawable", ParameterType::DRAWABLE, "Input drawable", -1, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr},
      {"method", ParameterType::INT32, "Operation type (0 - color correction, 1,2 lowpass filter)", 2, ANY_INT32,
       {0, 2}, 1, &OperationSettings::method, always, -1, nullptr, nullptr},
      {"template", ParameterType::DRAWABLE, "Template layer", -1, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr},
      {"color_blur", ParameterType::SWITCH, "Blur image and template before adjustment", 0, ANY_INT32, {0, 1}, 1,
       &OperationSettings::color_blur, color_run, -1, nullptr, "Blur images before adjustment"},
      {"xsigma", ParameterType::FLOAT, "The width (X sigma) of blur kernel", 64.0, sigma_range(), {1, 128}, 1,
       &OperationSettings::hp_xsigma, highpass_run, -1, nullptr, "X Sigma:"},
      {"ysigma", ParameterType::FLOAT, "The height (Y sigma) of blur kernel", 64.0, sigma_range(), {1, 128}, 1,
       &OperationSettings::hp_ysigma, highpass_run, -1, nullptr, "Y Sigma:"},
      {"kpower", ParameterType::FLOAT, "The power of blur kernel", 2.0,
       {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}, {0.01, 100}, 0.01, CARRIED,
       nullptr, -1, nullptr, "Power:"},
      {"degree_x", ParameterType::INT32, "The degree of polynome (X)", 3, ANY_INT32, {0, 4}, 1,
       &OperationSettings::degree_x, polynome_run, -1, nullptr, "X degree:"},
      {"degree_y", ParameterType::INT32, "The degree of polynome (Y)", 3, ANY_INT32, {0, 4}, 1,
       &OperationSettings::degree_y, polynome_run, -1, nullptr, "Y degree:"},
      {"nsamples", ParameterType::INT32, "The number of samples", 10000, ANY_INT32, {100, 100000}, 100,
       &OperationSettings::nsamples, polynome_run, -1, nullptr, "Samples:"},
      {"copylf", ParameterType::INT32, "Copy low frequencies from template", 0, ANY_INT32, {0, 1}, 1, CARRIED,
       nullptr, -1, nullptr, nullptr},
  };
  return table;
}

const ParameterInfo *record_settings() {
  static const ParameterInfo table[RECORD_SETTING_COUNT] = {
      {"color_xsigma", ParameterType::FLOAT, "The width (X sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, 0.1, &OperationSettings::color_xsigma, blurred_color_run, PARAM_XSIGMA, nullptr, "X Sigma:"},
      {"color_ysigma", ParameterType::FLOAT, "The height (Y sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, 0.1, &OperationSettings::color_ysigma, blurred_color_run, PARAM_YSIGMA, nullptr, "Y Sigma:"},
      {"aux_xsigma", ParameterType::FLOAT, "A third X sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, 0, CARRIED, nullptr, PARAM_XSIGMA, nullptr, nullptr},
      {"aux_ysigma", ParameterType::FLOAT, "A third Y sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, 0, CARRIED, nullptr, PARAM_YSIGMA, nullptr, nullptr},
  };
  return table;
}

const ParameterInfo *extended_settings() {
  static const ParameterInfo table[EXTENDED_SETTING_COUNT] = {
      {"correction", ParameterType::CHOICE,
       "How the low frequencies are taken out (0 - subtract them, 1 - divide by them)", CORRECTION_SUBTRACT,
       {0, 1}, {0, 1}, 1, &OperationSettings::correction, highpass_run, -1, CORRECTIONS, "Correction:"},
      {"strength", ParameterType::FLOAT, "How much of the change is applied, in percent", 100, {0, 100},
       {0, 100}, 1, &OperationSettings::strength, always, -1, nullptr, "Strength (%):"},
      {"tile", ParameterType::SWITCH,
       "The layer is one tile of a repeating pattern: wrap around its edges (0 - off, 1 - on)", 0, ANY_INT32,
       {0, 1}, 1, &OperationSettings::tile, blurring_run, -1, nullptr, "Tileable (wrap around the edges)"},
  };
  return table;
}

const ParameterInfo *gimp3_settings() {
  static const ParameterInfo table[GIMP3_SETTING_COUNT] = {
      {"editable", ParameterType::SWITCH,
       "Keep the high-pass editable: append it to the layer as the non-destructive filter pellisand:highpass "
       "instead of writing pixels (the colour adjustment as pellisand:color-match, with the template's "
       "histograms as measured now)",
       0, {0, 1}, {0, 1}, 1, CARRIED, nullptr, -1, nullptr, "Keep editable (non-destructive filter)"},
  };
  return table;
}

}  // namespace

const ParameterInfo &procedure_parameter(int index) { return parameters()[index]; }

const ParameterInfo &record_setting(int index) { return record_settings()[index]; }

const ParameterInfo &extended_setting(int index) { return extended_settings()[index]; }

const ParameterInfo &gimp3_setting(int index) { return gimp3_settings()[index]; }

bool offered_for_method(const ParameterInfo &row, int32_t method) {
  // The readers look at the method and the colour blur only.
  OperationSettings run{};
  run.method = method;
  run.color_blur = true;
  return row.read_by && row.read_by(run);
}

const ParameterInfo &call_parameter(int position) {
  return position < PARAMETER_COUNT ? parameters()[position] : extended_settings()[position - PARAMETER_COUNT];
}

int parameter_position(const ParameterInfo &row) {
  const ParameterInfo *first = parameters(), *extended = extended_settings();
  if (&row >= first && &row < first + PARAMETER_COUNT) return static_cast<int>(&row - first);
  if (&row >= extended && &row < extended + EXTENDED_SETTING_COUNT)
    return PARAMETER_COUNT + static_cast<int>(&row - extended);
  return -1;
}
