#include "settings/operation_settings.h"

#include "settings/parameter_table.h"

namespace {

float float_default(const ParameterInfo &info) { return static_cast<float>(info.default_value); }

uint32_t count_default(const ParameterInfo &info) { return static_cast<uint32_t>(info.default_value); }

}  // namespace

OperationSettings default_operation_settings() {
  OperationSettings s;
  s.method = static_cast<int32_t>(procedure_parameter(PARAM_METHOD).default_value);
  s.color_blur = procedure_parameter(PARAM_COLOR_BLUR).default_value != 0;
  s.color_xsigma = float_default(record_setting(SETTING_COLOR_XSIGMA));
  s.color_ysigma = float_default(record_setting(SETTING_COLOR_YSIGMA));
  s.hp_xsigma = float_default(procedure_parameter(PARAM_XSIGMA));
  s.hp_ysigma = float_default(procedure_parameter(PARAM_YSIGMA));
  s.degree_x = count_default(procedure_parameter(PARAM_DEGREE_X));
  s.degree_y = count_default(procedure_parameter(PARAM_DEGREE_Y));
  s.nsamples = count_default(procedure_parameter(PARAM_NSAMPLES));
  return s;
}
