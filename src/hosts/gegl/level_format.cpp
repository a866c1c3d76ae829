// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/level_format.h"

#include <string>

namespace {

// Chooses the babl format a computation runs in and tells whether its levels may leave 0..1. A
// model is taken only if its name matches one listed here exactly; R'G'B' then gives "R'G'B'
// float" in the input's space.
const char *const TAKEN_MODELS[] = {"Y",   "Y'",   "Y~",   "YA",     "Y'A",     "Y~A",
                                    "RGB", "R'G'B'", "R~G~B~", "RGBA", "R'G'B'A", "R~G~B~A"};

}  // namespace

const Babl *level_format(const Babl *input) {
  if (input) {
    const std::string model = babl_get_name(babl_format_get_model(input));
    for (const char *taken : TAKEN_MODELS)
      if (model == taken) return babl_format_with_space((model + " float").c_str(), input);
  }
  return babl_format("RGBA float");
}

bool holds_unbounded_levels(const Babl *input) {
  // Agrees with level_format, which falls back to a float format without an input.
  if (!input) return true;
  const std::string component = babl_get_name(babl_format_get_type(input, 0));
  return component == "half" || component == "float" || component == "double";
}
