// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/parameter_table.h"

#include <cstdint>
#include <limits>

#include "core/planes/blur_kernel.h"

namespace {

// Holds every setting as a row in one of four static tables: its type, default, ranges and texts,
// the OperationSettings member it fills and a predicate that tells whether a run reads it. Callers
// get references to the rows by index, and parameter_position goes back from a reference to an
// index by comparing addresses, so rows must be passed on by reference and not copied. Call
// parameters and extended settings share one sequence of positions, the extended ones following;
// the record's and GIMP 3's settings have none.
constexpr double INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr double INT32_HIGH = std::numeric_limits<int32_t>::max();
// Both ends of int32 are exact in a double, so the range loses nothing at its limits.
constexpr ValueRange ANY_INT32 = {INT32_LOW, INT32_HIGH};
// For rows that have no numeric range, such as the image, or that have no dialog entry, such as
// the third sigmas. It reads like a range holding just 0, so do not clamp a value to it.
constexpr ValueRange NO_RANGE = {0, 0};
// A big photo's light needs a high-pass sigma of 200 to 1000 pixels, which
// can be typed; the slider keeps the everyday sigmas fine enough to aim at.
constexpr ValueRange HIGHPASS_SIGMA_TYPED = {1, 1000};
constexpr ValueRange HIGHPASS_SIGMA_SLIDER = {1, 128};

// Sigmas above 0 whose kernel radius trunc(3 * sigma) fits the blur: the
// lower end itself is refused, as a zero sigma has no kernel.
ValueRange sigma_range() { return {0.0, static_cast<double>(max_blur_sigma())}; }

// When a run reads a member: the method always, the high-pass's settings in
// its methods, the colour blur's sigmas only when that blur is on.
bool always(const OperationSettings &) { return true; }
bool color_run(const OperationSettings &s) { return s.method == METHOD_COLOR; }
// Both conditions count: color_blur may still be on in a high-pass run, which does not read the
// colour sigmas.
bool blurred_color_run(const OperationSettings &s) { return color_run(s) && s.color_blur; }
// Any method but 0 is a high-pass, negative numbers included, so a method unknown to the table
// still reads the high-pass settings.
bool highpass_run(const OperationSettings &s) { return !color_run(s); }
// Method 1 gives false; 2, 7 and -1 all give true, as every high-pass other than Gauss is treated
// as Polynome.
bool polynome_run(const OperationSettings &s) { return highpass_run(s) && s.method != METHOD_GAUSS; }
// Whatever blurs: the high-pass, and the colour adjustment with its blur on.
bool blurring_run(const OperationSettings &s) { return highpass_run(s) || blurred_color_run(s); }

// Takes the place of the member pointer in rows that fill no field of OperationSettings. Such rows
// also have a null reader, so offered_for_method is false for them.
constexpr std::monostate CARRIED{};

// The position in the list is the stored value: CORRECTION_SUBTRACT is 0 and CORRECTION_DIVIDE is
// 1, so reordering the names would change what a saved number means. The null pointer ends the
// list for choice_nick, which counts up to it.
const char *const CORRECTIONS[] = {"subtract", "divide", nullptr};

// Rows stand in the order of the PARAM_ indices, since procedure_parameter uses such an index
// directly; a row moved here needs its index moved too. The table is built on the first call,
// which C++ makes thread-safe, and keeps its address for the life of the process, as
// parameter_position needs.
const ParameterInfo *parameters() {
  // Degrees and counts are taken bit for bit as GIMP 2.10 passed them, so a
  // script may pass any int32; the dialog offers what is meaningful.
  static const ParameterInfo table[PARAMETER_COUNT] = {
      {"run_mode", ParameterType::RUN_MODE, "Interactive, non-interactive", 0, {0, 2}, NO_RANGE, NO_RANGE, 0, CARRIED,
       nullptr, -1, nullptr, nullptr,
       nullptr},
      {"image", ParameterType::IMAGE, "Input image (unused)", -1, NO_RANGE, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr,
       nullptr},
      {"drawable", ParameterType::DRAWABLE, "Input drawable", -1, NO_RANGE, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr,
       nullptr},
      {"method", ParameterType::INT32, "Operation type (0 - color correction, 1,2 lowpass filter)", 2, ANY_INT32,
       {0, 2}, {0, 2}, 1, &OperationSettings::method, always, -1, nullptr, nullptr,
       "Gauss takes out a blur of the photo as the light: quick, and it follows light that changes within "
       "about a sigma, such as a shadow's edge. Polynome takes out a smooth surface fitted to that blur: it "
       "follows only smooth light across the whole layer and leaves larger features of the material alone"},
      {"template", ParameterType::DRAWABLE, "Template layer", -1, NO_RANGE, NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, -1, nullptr, nullptr,
       "The layer whose colours the photo takes on: each channel's levels are spread as the template's are. "
       "Use a photo of the material under good light, with as many channels as this layer; its layer mask "
       "leaves out what is not the material"},
      {"color_blur", ParameterType::SWITCH, "Blur image and template before adjustment", 0, ANY_INT32, {0, 1}, {0, 1}, 1,
       &OperationSettings::color_blur, color_run, -1, nullptr, "Blur images before adjustment",
       "Blurs this layer and the template a little before their levels are compared, so that noise and "
       "fine grain do not steer the match; the result itself keeps every detail. Useful for noisy or "
       "JPEG photos"},
      {"xsigma", ParameterType::FLOAT, "The width (X sigma) of blur kernel", 64.0, sigma_range(), HIGHPASS_SIGMA_TYPED,
       HIGHPASS_SIGMA_SLIDER, 1, &OperationSettings::hp_xsigma, highpass_run, -1, nullptr, "X Sigma:",
       "How wide the blur is that estimates the light, in pixels: what is larger than about this is treated "
       "as light and taken out, what is smaller is kept as texture. Above the size of a stone or brick, below "
       "the size of the light's changes; 32 to 64 for a photo about 1000 pixels wide, twice that at twice "
       "the size"},
      {"ysigma", ParameterType::FLOAT, "The height (Y sigma) of blur kernel", 64.0, sigma_range(), HIGHPASS_SIGMA_TYPED,
       HIGHPASS_SIGMA_SLIDER, 1, &OperationSettings::hp_ysigma, highpass_run, -1, nullptr, "Y Sigma:",
       "How tall the blur is that estimates the light, in pixels; usually the same as X Sigma (the "
       "chain keeps them equal). Larger than the texture's elements, smaller than the light's changes"},
      {"kpower", ParameterType::FLOAT, "The power of blur kernel", 2.0,
       {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}, {0.01, 100}, {0.01, 100}, 0.01,
       CARRIED, nullptr, -1, nullptr, "Power:",
       "Not used: the blur is always Gaussian. Kept so that scripts and stored settings stay as they were"},
      {"degree_x", ParameterType::INT32, "The degree of polynome (X)", 3, ANY_INT32, {0, 4}, {0, 4}, 1,
       &OperationSettings::degree_x, polynome_run, -1, nullptr, "X degree:",
       "How much the fitted light may bend from left to right: 0 an even level only, 1 a straight slope, 2 one bulge, 3 (the "
       "default) or 4 for light that rises and falls again. Higher follows the light more closely but may "
       "start taking out large features of the material"},
      {"degree_y", ParameterType::INT32, "The degree of polynome (Y)", 3, ANY_INT32, {0, 4}, {0, 4}, 1,
       &OperationSettings::degree_y, polynome_run, -1, nullptr, "Y degree:",
       "How much the fitted light may bend from top to bottom: 0 an even level only, 1 a straight slope, 2 one bulge, 3 (the "
       "default) or 4 for light that rises and falls again"},
      {"nsamples", ParameterType::INT32, "The number of samples", 10000, ANY_INT32, {100, 100000}, {100, 100000}, 100,
       &OperationSettings::nsamples, polynome_run, -1, nullptr, "Samples:",
       "How many points of the blurred photo the smooth surface is fitted to. 10000 (the default) is "
       "plenty for most photos; more gives a steadier fit on noisy photos and takes longer"},
      {"copylf", ParameterType::INT32, "Copy low frequencies from template", 0, ANY_INT32, {0, 1}, {0, 1}, 1, CARRIED,
       nullptr, -1, nullptr, nullptr,
       nullptr},
  };
  return table;
}

const ParameterInfo *record_settings() {
  static const ParameterInfo table[RECORD_SETTING_COUNT] = {
      {"color_xsigma", ParameterType::FLOAT, "The width (X sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, {0.1, 16}, 0.1, &OperationSettings::color_xsigma, blurred_color_run, PARAM_XSIGMA, nullptr, "X Sigma:",
       "How wide the blur before the comparison is, in pixels: 1 to 3 evens out noise and grain; larger "
       "values compare only broad colour areas"},
      {"color_ysigma", ParameterType::FLOAT, "The height (Y sigma) of the colour adjustment's blur", 2.0,
       sigma_range(), {0.1, 16}, {0.1, 16}, 0.1, &OperationSettings::color_ysigma, blurred_color_run, PARAM_YSIGMA, nullptr, "Y Sigma:",
       "How tall the blur before the comparison is, in pixels; usually the same as X Sigma (the chain "
       "keeps them equal)"},
      {"aux_xsigma", ParameterType::FLOAT, "A third X sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, PARAM_XSIGMA, nullptr, nullptr,
       nullptr},
      {"aux_ysigma", ParameterType::FLOAT, "A third Y sigma, stored and carried", 16.0, sigma_range(),
       NO_RANGE, NO_RANGE, 0, CARRIED, nullptr, PARAM_YSIGMA, nullptr, nullptr,
       nullptr},
  };
  return table;
}

// A row's place here, added to PARAMETER_COUNT, is its position among the call parameters:
// correction comes first, strength at PARAMETER_COUNT + 1 and tile at PARAMETER_COUNT + 2. A new
// row keeps these positions only if it goes at the end.
const ParameterInfo *extended_settings() {
  static const ParameterInfo table[EXTENDED_SETTING_COUNT] = {
      {"correction", ParameterType::CHOICE,
       "How the low frequencies are taken out (0 - subtract them, 1 - divide by them)", CORRECTION_SUBTRACT,
       {0, 1}, {0, 1}, {0, 1}, 1, &OperationSettings::correction, highpass_run, -1, CORRECTIONS, "Correction:",
       "How the light is taken out. Subtract (the default) suits flat surfaces and photos with near-black "
       "parts. Divide suits rough or patterned surfaces under uneven light: it keeps a shaded part's "
       "texture as strong as a lit part's"},
      {"strength", ParameterType::FLOAT, "How much of the change is applied, in percent", 100, {0, 100},
       {0, 100}, {0, 100}, 1, &OperationSettings::strength, always, -1, nullptr, "Strength (%):",
       "How much of the change is applied, in percent: 100 applies all of it, 50 half way between the "
       "photo and the result, 0 leaves the photo as it is"},
      {"tile", ParameterType::SWITCH,
       "The layer is one tile of a repeating pattern: wrap around its edges (0 - off, 1 - on)", 0, ANY_INT32,
       {0, 1}, {0, 1}, 1, &OperationSettings::tile, blurring_run, -1, nullptr, "Tileable (wrap around the edges)",
       "Treats the layer as one tile of a repeating pattern: the blur and the fit wrap around its edges, "
       "so that the result still repeats without seams. Use it for seamless textures; leave it off for a "
       "single photo"},
  };
  return table;
}

// No member and no reader: the switch never reaches OperationSettings. Its rows have no position
// either, so declared_range falls through to their call range.
const ParameterInfo *gimp3_settings() {
  static const ParameterInfo table[GIMP3_SETTING_COUNT] = {
      {"editable", ParameterType::SWITCH,
       "Keep the high-pass editable: append it to the layer as the non-destructive filter pellisand:highpass "
       "instead of writing pixels (the colour adjustment as pellisand:color-match, with the template's "
       "histograms as measured now)",
       0, {0, 1}, {0, 1}, {0, 1}, 1, CARRIED, nullptr, -1, nullptr, "Keep editable (non-destructive filter)",
       "Keeps the operation as a filter in the layer's list of filters, where it can be edited, hidden "
       "or removed later and is saved with the XCF, instead of writing the pixels"},
  };
  return table;
}

}  // namespace

// Everything but Gauss gets the Polynome text, the colour method 0 included, so ask only for
// high-pass methods.
const char *highpass_method_tooltip(int32_t method) {
  return method == METHOD_GAUSS
             ? "Takes out a blur of the photo as the light: quick, and it follows light that changes within about "
               "a sigma, such as a shadow's edge"
             : "Takes out a smooth surface fitted to samples of the blurred photo: it follows only smooth light "
               "across the whole layer, such as a lamp's falloff, and leaves larger features of the material alone";
}

// A const at namespace scope is local to its source file by default, so other files can link to
// this one only if an extern declaration comes before it.
const char *const SIGMA_CHAIN_TOOLTIP = "While closed, changing one sigma sets the other to the same value";

// The index is not checked: it must lie in 0 .. PARAMETER_COUNT - 1. The three accessors below
// trust theirs in the same way.
const ParameterInfo &procedure_parameter(int index) { return parameters()[index]; }

const ParameterInfo &record_setting(int index) { return record_settings()[index]; }

// Counts from 0 within its own table, unlike call_parameter: strength is 1 here and
// PARAMETER_COUNT + 1 there.
const ParameterInfo &extended_setting(int index) { return extended_settings()[index]; }

const ParameterInfo &gimp3_setting(int index) { return gimp3_settings()[index]; }

// Asks the row's own reader about a trial run, so that what is offered cannot drift from what a
// run reads. For method 1, xsigma gives true and degree_x false; for method 2 both give true.
bool offered_for_method(const ParameterInfo &row, int32_t method) {
  // The readers look at the method and the colour blur only.
  OperationSettings run{};
  run.method = method;
  // With the blur on, method 0 also offers the colour sigmas and tile, whatever the user's switch
  // says at the moment. High-pass methods are unaffected, as their readers do not depend on it.
  run.color_blur = true;
  // The null test comes first because carried rows have no reader to call.
  return row.read_by && row.read_by(run);
}

// The inverse of parameter_position for positions from 0 to PARAMETER_COUNT +
// EXTENDED_SETTING_COUNT - 1. Neither end is checked, so the -1 that parameter_position can return
// must not be passed on.
const ParameterInfo &call_parameter(int position) {
  return position < PARAMETER_COUNT ? parameters()[position] : extended_settings()[position - PARAMETER_COUNT];
}

// Identifies a row by where it lies, not by its name: the table's own tile row gives
// PARAMETER_COUNT + 2, while a copy of it gives -1.
int parameter_position(const ParameterInfo &row) {
  const ParameterInfo *first = parameters(), *extended = extended_settings();
  if (&row >= first && &row < first + PARAMETER_COUNT) return static_cast<int>(&row - first);
  if (&row >= extended && &row < extended + EXTENDED_SETTING_COUNT)
    return PARAMETER_COUNT + static_cast<int>(&row - extended);
  // Rows of the record's and GIMP 3's tables end here; declared_range relies on the negative
  // result to tell them from call parameters.
  return -1;
}
