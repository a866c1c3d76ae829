#include "gimp3/procedure_arguments.h"

#include <limits>
#include <string>

#include "highpass/polynome_model.h"
#include "settings/parameter_table.h"

namespace {

const auto FLAGS = static_cast<GParamFlags>(G_PARAM_READWRITE);

// GIMP 3 spells the table's names with '-' for '_'.
std::string name_of(const ParameterInfo &info) {
  std::string name = info.name;
  for (char &c : name)
    if (c == '_') c = '-';
  return name;
}

void add_int(GimpProcedure *p, int index, int min, int max) {
  const ParameterInfo &s = procedure_parameter(index);
  gimp_procedure_add_int_argument(p, name_of(s).c_str(), name_of(s).c_str(), s.description, min, max,
                                  static_cast<int>(s.default_value), FLAGS);
}

// The table's sigma range excludes its lower end, 0; GIMP's ranges include
// theirs, so the lowest declared sigma is the smallest positive float.
void add_sigma(GimpProcedure *p, int index) {
  const ParameterInfo &s = procedure_parameter(index);
  gimp_procedure_add_double_argument(p, name_of(s).c_str(), name_of(s).c_str(), s.description,
                                     std::numeric_limits<float>::denorm_min(), s.call_range.max, s.default_value,
                                     FLAGS);
}

}  // namespace

void add_pellisand_arguments(GimpProcedure *p) {
  // The 2.10 host takes any int32 for the method and degrees, but every
  // method above 2 acts as 2 and every degree from 4 up (or negative) as 4,
  // so the dialog's ranges declare every distinct behaviour.
  const ParameterInfo &method = procedure_parameter(PARAM_METHOD);
  add_int(p, PARAM_METHOD, static_cast<int>(method.dialog_range.min), static_cast<int>(method.dialog_range.max));
  // A layer cannot be written into the last values (GIMP 3.2 warns on every
  // interactive run when asked to); "last-template" keeps its id instead.
  const ParameterInfo &templ = procedure_parameter(PARAM_TEMPLATE);
  gimp_procedure_add_drawable_argument(p, templ.name, templ.name, templ.description, TRUE,
                                       static_cast<GParamFlags>(FLAGS | GIMP_PARAM_DONT_SERIALIZE));
  const ParameterInfo &blur = procedure_parameter(PARAM_COLOR_BLUR);
  gimp_procedure_add_boolean_argument(p, name_of(blur).c_str(), name_of(blur).c_str(), blur.description,
                                      blur.default_value != 0, FLAGS);
  add_sigma(p, PARAM_XSIGMA);
  add_sigma(p, PARAM_YSIGMA);
  const ParameterInfo &degree = procedure_parameter(PARAM_DEGREE_X);
  add_int(p, PARAM_DEGREE_X, static_cast<int>(degree.dialog_range.min), static_cast<int>(degree.dialog_range.max));
  add_int(p, PARAM_DEGREE_Y, static_cast<int>(degree.dialog_range.min), static_cast<int>(degree.dialog_range.max));
  // The fit has 15 unknowns and fails with fewer samples.
  add_int(p, PARAM_NSAMPLES, POLYNOME_TERM_COUNT, G_MAXINT32);
  // The colour blur's own sigmas, which the dialog sets; a call's xsigma and
  // ysigma stand for them in a non-interactive run, as in GIMP 2.10.
  for (int index : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA}) {
    const ParameterInfo &s = record_setting(index);
    gimp_procedure_add_double_aux_argument(p, name_of(s).c_str(), name_of(s).c_str(), s.description,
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
