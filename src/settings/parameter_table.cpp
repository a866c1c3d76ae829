/*
 * Holds the setting descriptions in three constant tables and hands out references into them. The
 * procedure's parameters, the record settings and the GIMP 3 settings each have a table, whose
 * rows stand in the order of the matching enum in the header, since the accessors use the enum
 * value as a plain index. The name search goes through the first two tables.
 */
#include "settings/parameter_table.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "planes/blur_kernel.h"

namespace {

// A double holds every int32 exactly, so these limits lose nothing in a ValueRange.
constexpr double INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr double INT32_HIGH = std::numeric_limits<int32_t>::max();
constexpr ValueRange ANY_INT32 = {INT32_LOW, INT32_HIGH};
// Marks a row without a range to state; it does not mean that 0 is the one value allowed.
constexpr ValueRange NO_RANGE = {0, 0};

// Sigmas above 0 whose kernel radius trunc(3 * sigma) fits the blur: the
// lower end itself is refused, as a zero sigma has no kernel.
ValueRange sigma_range() { return {0.0, static_cast<double>(max_blur_sigma())}; }

// Row and enum must move together: "method" is the fourth row because PARAM_METHOD is 3. The table
// is built on the first call, so `sigma_range()` runs then and not during static initialisation.
const ParameterInfo *parameters() {
  // Degrees and counts are taken bit for bit as GIMP 2.10 passed them, so a
  // script may pass any int32; the dialog offers what is meaningful.
  static const ParameterInfo table[PARAMETER_COUNT] = {
      {"run_mode", ParameterType::RUN_MODE, "Interactive, non-interactive", 0, {0, 2}, NO_RANGE, 0},
      {"image", ParameterType::IMAGE, "Input image (unused)", -1, NO_RANGE, NO_RANGE, 0},
      {"drawable", ParameterType::DRAWABLE, "Input drawable", -1, NO_RANGE, NO_RANGE, 0},
      {"method", ParameterType::INT32, "Operation type (0 - color correction, 1,2 lowpass filter)", 2, ANY_INT32,
       {0, 2}, 1},
      {"template", ParameterType::DRAWABLE, "Template layer", -1, NO_RANGE, NO_RANGE, 0},
      {"color_blur", ParameterType::INT32, "Blur image and template before adjustment", 0, ANY_INT32, {0, 1}, 1},
      {"xsigma", ParameterType::FLOAT, "The width (X sigma) of blur kernel", 64.0, sigma_range(), {1, 128}, 1},
      {"ysigma", ParameterType::FLOAT, "The height (Y sigma) of blur kernel", 64.0, sigma_range(), {1, 128}, 1},
      {"kpower", ParameterType::FLOAT, "The power of blur kernel", 2.0,
       {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}, {0.01, 100}, 0.01},
      {"degree_x", ParameterType::INT32, "The degree of polynome (X)", 3, ANY_INT32, {0, 4}, 1},
      {"degree_y", ParameterType::INT32, "The degree of polynome (Y)", 3, ANY_INT32, {0, 4}, 1},
      {"nsamples", ParameterType::INT32, "The number of samples", 10000, ANY_INT32, {100, 100000}, 100},
      {"copylf", ParameterType::INT32, "Copy low frequencies from template", 0, ANY_INT32, {0, 1}, 1},
  };
  return table;
}

// The array has a fixed size: a surplus row does not compile, but a missing one compiles and
// leaves a null name, which `find_setting` would pass to strcmp.
const ParameterInfo *record_settings() {
  static const ParameterInfo table[RECORD_SETTING_COUNT] = {
      {"color_xsigma", ParameterType::FLOAT, "The width (X sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, 0.1},
      {"color_ysigma", ParameterType::FLOAT, "The height (Y sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, 0.1},
      {"aux_xsigma", ParameterType::FLOAT, "A third X sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, 0},
      {"aux_ysigma", ParameterType::FLOAT, "A third Y sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, 0},
  };
  return table;
}

const ParameterInfo *gimp3_settings() {
  static const ParameterInfo table[GIMP3_SETTING_COUNT] = {
      {"editable", ParameterType::INT32,
       "Keep the high-pass editable: append it to the layer as the non-destructive filter pellisand:highpass "
       "instead of writing pixels (the colour adjustment as pellisand:color-match, with the template's "
       "histograms as measured now)",
       0, {0, 1}, {0, 1}, 1},
  };
  return table;
}

}  // namespace

// The index is not checked, here or in the two accessors below; it must be a value of the matching
// enum, below its COUNT.
const ParameterInfo &procedure_parameter(int index) { return parameters()[index]; }

const ParameterInfo &record_setting(int index) { return record_settings()[index]; }

const ParameterInfo &gimp3_setting(int index) { return gimp3_settings()[index]; }

// Names must match exactly, with underscores and in the same case: "degree_x" is found, "degree-x"
// is not. GIMP 3's own settings are not searched, so "editable" gives null. A pointer returned
// stays valid for the whole program, as the tables are static.
const ParameterInfo *find_setting(const char *name) {
  for (int i = 0; i < PARAMETER_COUNT; ++i)
    if (std::strcmp(parameters()[i].name, name) == 0) return &parameters()[i];
  for (int i = 0; i < RECORD_SETTING_COUNT; ++i)
    if (std::strcmp(record_settings()[i].name, name) == 0) return &record_settings()[i];
  return nullptr;
}
