/*
 * Turns the parameter table's names and ranges into the form a host declares, narrowing some call
 * ranges to what a run accepts.
 */
#include "run/declared_ranges.h"

#include <cstdint>
#include <limits>

#include "highpass/polynome_model.h"

std::string declared_name(const ParameterInfo &info) {
  std::string name = info.name;
  for (char &c : name)
    if (c == '_') c = '-';
  return name;
}

ValueRange declared_range(int parameter) {
  const ParameterInfo &info = procedure_parameter(parameter);
  switch (parameter) {
    case PARAM_XSIGMA:
    case PARAM_YSIGMA:
      // The table's lower end, 0, is itself refused, so the smallest float above it takes its
      // place.
      return {std::numeric_limits<float>::denorm_min(), info.call_range.max};
    case PARAM_NSAMPLES:
      return {POLYNOME_TERM_COUNT, std::numeric_limits<int32_t>::max()};
    case PARAM_METHOD:
    case PARAM_DEGREE_X:
    case PARAM_DEGREE_Y:
      return info.dialog_range;
    default:
      return info.call_range;
  }
}

const char *highpass_method_nick(int32_t method) { return method == METHOD_GAUSS ? "gauss" : "polynome"; }
