#include "gimp3/procedure_arguments.h"

#include <limits>
#include <string>

#include "settings/declared_ranges.h"
#include "settings/parameter_table.h"

namespace {

const auto FLAGS = static_cast<GParamFlags>(G_PARAM_READWRITE);

void add_int(GimpProcedure *p, int index) {
  const ParameterInfo &s = procedure_parameter(index);
  const ValueRange range = declared_range(index);
  gimp_procedure_add_int_argument(p, declared_name(s).c_str(), declared_name(s).c_str(), s.description,
                                  static_cast<int>(range.min), static_cast<int>(range.max),
                                  static_cast<int>(s.default_value), FLAGS);
}

void add_sigma(GimpProcedure *p, int index) {
  const ParameterInfo &s = procedure_parameter(index);
  const ValueRange range = declared_range(index);
  gimp_procedure_add_double_argument(p, declared_name(s).c_str(), declared_name(s).c_str(), s.description,
                                     range.min, range.max, s.default_value, FLAGS);
}

}  // namespace

void add_pellisand_arguments(GimpProcedure *p) {
  add_int(p, PARAM_METHOD);
  // A layer cannot be written into the last values (GIMP 3.2 warns on every
  // interactive run when asked to); "last-template" keeps its id instead.
  const ParameterInfo &templ = procedure_parameter(PARAM_TEMPLATE);
  gimp_procedure_add_drawable_argument(p, templ.name, templ.name, templ.description, TRUE,
                                       static_cast<GParamFlags>(FLAGS | GIMP_PARAM_DONT_SERIALIZE));
  const ParameterInfo &blur = procedure_parameter(PARAM_COLOR_BLUR);
  gimp_procedure_add_boolean_argument(p, declared_name(blur).c_str(), declared_name(blur).c_str(), blur.description,
                                      blur.default_value != 0, FLAGS);
  add_sigma(p, PARAM_XSIGMA);
  add_sigma(p, PARAM_YSIGMA);
  add_int(p, PARAM_DEGREE_X);
  add_int(p, PARAM_DEGREE_Y);
  add_int(p, PARAM_NSAMPLES);
  const ParameterInfo &editable = gimp3_setting(GIMP3_SETTING_EDITABLE);
  gimp_procedure_add_boolean_argument(p, editable.name, editable.name, editable.description,
                                      editable.default_value != 0, FLAGS);
  // The colour blur's own sigmas, which the dialog sets; a call's xsigma and
  // ysigma stand for them in a non-interactive run, as in GIMP 2.10.
  for (int index : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA}) {
    const ParameterInfo &s = record_setting(index);
    gimp_procedure_add_double_aux_argument(p, declared_name(s).c_str(), declared_name(s).c_str(), s.description,
                                           std::numeric_limits<float>::denorm_min(), s.call_range.max,
                                           s.default_value, FLAGS);
  }
  // Kept with the last values as in GIMP 2.10; no operation reads them.
  const ParameterInfo &kpower = procedure_parameter(PARAM_KPOWER);
  gimp_procedure_add_double_aux_argument(p, kpower.name, kpower.name, kpower.description, kpower.call_range.min,
                                         kpower.call_range.max, kpower.default_value, FLAGS);
  const ParameterInfo &copylf = procedure_parameter(PARAM_COPYLF);
  gimp_procedure_add_int_aux_argument(p, copylf.name, copylf.name, copylf.description, G_MININT32, G_MAXINT32,
                                      static_cast<int>(copylf.default_value), FLAGS);
  // GIMP 3 keeps no drawable as a last value; the template's id stands in.
  gimp_procedure_add_int_aux_argument(p, "last-template", "last-template",
                                      "Id of the template layer of the last interactive run, -1 for none", -1,
                                      G_MAXINT32, -1, FLAGS);
  gimp_procedure_add_boolean_aux_argument(p, "preview", "preview", "Whether the dialog shows the live preview",
                                          TRUE, FLAGS);
}
