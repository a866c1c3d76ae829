// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/table_properties.h"

#include "core/settings/declared_ranges.h"

// Makes properties for numbers and counts from table rows, and attaches the keys by which GIMP's
// dialog pairs fields and greys them out. Which rows are greyed out is not listed here:
// set_gimp_keys asks the row's own read_by about trial settings that differ in one field, and
// derives the condition from the answers.
const char *property_blurb(const ParameterInfo &row) { return row.tooltip ? row.tooltip : row.description; }

void set_gimp_keys(const ParameterInfo &row, int32_t method, GParamSpec *property) {
  // GIMP's property dialog chains a pair of pixel distances on axes x and
  // y that follow each other, as its Gaussian Blur's.
  for (int axis : {PARAM_XSIGMA, PARAM_YSIGMA})
    if (parameter_position(row) == axis || (row.read_by && row.falls_back_to == axis)) {
      // Holds for a sigma itself and for a row with read_by that falls back to it, so such rows
      // are chained by axis as well.
      gegl_param_spec_set_property_key(property, "axis", axis == PARAM_XSIGMA ? "x" : "y");
      gegl_param_spec_set_property_key(property, "unit", "pixel-distance");
    }
  // And greys out what a run would not read, as the plug-in's dialogs do.
  if (!row.read_by) return;
  // Only a question to read_by, nothing is run with it; the fields not set below stay zero or
  // false.
  OperationSettings run{};
  if (method != METHOD_COLOR) {
    run.method = METHOD_GAUSS;
    const bool by_gauss = row.read_by(run);
    run.method = METHOD_POLYNOME;
    // A row that both methods read gets no key. One that only Polynome reads gets the method
    // property's name followed by Polynome's nick in braces, so it is active only for that choice.
    if (row.read_by(run) && !by_gauss)
      gegl_param_spec_set_property_key(property, "sensitive",
                                       (declared_name(procedure_parameter(PARAM_METHOD)) + " {" +
                                        highpass_method_nick(METHOD_POLYNOME) + "}")
                                           .c_str());
    return;
  }
  // Asks with the blur on and then off. Only a row whose answer changes from yes to no is tied to
  // the blur switch, by the name of that property.
  run.method = METHOD_COLOR;
  run.color_blur = true;
  const bool blurred = row.read_by(run);
  run.color_blur = false;
  if (blurred && !row.read_by(run))
    gegl_param_spec_set_property_key(property, "sensitive",
                                     declared_name(procedure_parameter(PARAM_COLOR_BLUR)).c_str());
}

GParamSpec *float_property(const ParameterInfo &row, ValueRange range, const char *label) {
  // The 1.0 before the flags is the slider's gamma, which makes it linear.
  GParamSpec *property =
      gegl_param_spec_double(g_intern_string(declared_name(row).c_str()), label, property_blurb(row), range.min,
                             range.max, row.default_value, row.slider_range.min, row.slider_range.max, 1.0,
                             PROPERTY_FLAGS);
  // The small step, then the large one: a dialog_step of 0.5 gives 0.5 and 5.
  gegl_param_spec_double_set_steps(GEGL_PARAM_SPEC_DOUBLE(property), row.dialog_step, row.dialog_step * 10);
  gegl_param_spec_double_set_digits(GEGL_PARAM_SPEC_DOUBLE(property), 1);
  return property;
}

GParamSpec *int_property(const ParameterInfo &row, ValueRange range, const char *label) {
  GParamSpec *property = gegl_param_spec_int(
      g_intern_string(declared_name(row).c_str()), label, property_blurb(row), static_cast<gint>(range.min),
      static_cast<gint>(range.max), static_cast<gint>(row.default_value), static_cast<gint>(row.slider_range.min),
      static_cast<gint>(row.slider_range.max), 1.0, PROPERTY_FLAGS);
  // The product is formed before the cast to a whole number; a dialog_step of 1 gives 1 and 10.
  gegl_param_spec_int_set_steps(GEGL_PARAM_SPEC_INT(property), static_cast<gint>(row.dialog_step),
                                static_cast<gint>(row.dialog_step * 10));
  return property;
}
