// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/procedure_arguments.h"

#include <string>

#include "core/settings/declared_ranges.h"
#include "core/settings/parameter_table.h"

namespace {

const auto FLAGS = static_cast<GParamFlags>(G_PARAM_READWRITE);

// A setting some operation reads: an argument a call passes by name.
void add_argument(GimpProcedure *p, const ParameterInfo &s) {
  const std::string name = declared_name(s);
  const ValueRange range = declared_range(s);
  switch (s.type) {
    case ParameterType::CHOICE: {
      GimpChoice *choice = gimp_choice_new();
      for (int value = 0; s.choices[value]; ++value)
        gimp_choice_add(choice, s.choices[value], value, declared_label(s.choices[value]).c_str(), nullptr);
      gimp_procedure_add_choice_argument(p, name.c_str(), name.c_str(), s.description, choice,
                                         choice_nick(s, static_cast<int32_t>(s.default_value)), FLAGS);
      break;
    }
    case ParameterType::SWITCH:
      gimp_procedure_add_boolean_argument(p, name.c_str(), name.c_str(), s.description, s.default_value != 0, FLAGS);
      break;
    case ParameterType::FLOAT:
      gimp_procedure_add_double_argument(p, name.c_str(), name.c_str(), s.description, range.min, range.max,
                                         s.default_value, FLAGS);
      break;
    default:
      gimp_procedure_add_int_argument(p, name.c_str(), name.c_str(), s.description, static_cast<int>(range.min),
                                      static_cast<int>(range.max), static_cast<int>(s.default_value), FLAGS);
      break;
  }
}

// A setting kept with the last values only: the colour blur's own sigmas,
// which the dialog sets (a call's xsigma and ysigma stand for them in a
// non-interactive run, as in GIMP 2.10), and the carried ones no operation
// reads, taken as GIMP 2.10 stores them.
void add_aux_argument(GimpProcedure *p, const ParameterInfo &s) {
  const std::string name = declared_name(s);
  if (s.type == ParameterType::FLOAT) {
    const ValueRange range = declared_range(s);
    gimp_procedure_add_double_aux_argument(p, name.c_str(), name.c_str(), s.description, range.min, range.max,
                                           s.default_value, FLAGS);
  } else {
    gimp_procedure_add_int_aux_argument(p, name.c_str(), name.c_str(), s.description, G_MININT32, G_MAXINT32,
                                        static_cast<int>(s.default_value), FLAGS);
  }
}

bool is_call_setting(const ParameterInfo &s) { return parameter_position(s) > PARAM_DRAWABLE; }

}  // namespace

void add_pellisand_arguments(GimpProcedure *p) {
  for_each_setting([&](const ParameterInfo &s) {
    if (parameter_position(s) == PARAM_TEMPLATE) {
      // A layer cannot be written into the last values (GIMP 3.2 warns on
      // every interactive run when asked to); "last-template" keeps its id.
      gimp_procedure_add_drawable_argument(p, s.name, s.name, s.description, TRUE,
                                           static_cast<GParamFlags>(FLAGS | GIMP_PARAM_DONT_SERIALIZE));
    } else if (is_call_setting(s) && s.read_by) {
      add_argument(p, s);
    }
  });
  for (int i = 0; i < GIMP3_SETTING_COUNT; ++i) add_argument(p, gimp3_setting(i));
  for_each_setting([&](const ParameterInfo &s) {
    if (s.read_by && !is_call_setting(s)) add_aux_argument(p, s);
  });
  for_each_setting([&](const ParameterInfo &s) {
    if (!s.read_by && is_call_setting(s) && s.type != ParameterType::DRAWABLE) add_aux_argument(p, s);
  });
  // GIMP 3 keeps no drawable as a last value; the template's id stands in.
  gimp_procedure_add_int_aux_argument(p, "last-template", "last-template",
                                      "Id of the template layer of the last interactive run, -1 for none", -1,
                                      G_MAXINT32, -1, FLAGS);
  gimp_procedure_add_boolean_aux_argument(p, "preview", "preview", "Whether the dialog shows the live preview",
                                          TRUE, FLAGS);
}
