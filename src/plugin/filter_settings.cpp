/*
 * Builds the default settings record, reduces a record to what the core operation needs, and
 * restores one from stored bytes. Defaults come from the core where it has the value and otherwise
 * from the parameter tables, so no number is repeated here.
 */
#include "plugin/filter_settings.h"

#include <cstring>

#include "settings/parameter_table.h"

namespace {

double default_of(int parameter) { return procedure_parameter(parameter).default_value; }

float sigma_default(const ParameterInfo &info) { return static_cast<float>(info.default_value); }

}  // namespace

FilterSettings default_filter_settings() {
  const OperationSettings core = default_operation_settings();
  FilterSettings s;
  s.method = core.method;
  s.drawable = static_cast<int32_t>(default_of(PARAM_DRAWABLE));
  // -1 stands for no mask; a mask is opened only for ids of 0 or more.
  s.drawable_mask = -1;
  s.template_ = static_cast<int32_t>(default_of(PARAM_TEMPLATE));
  s.template_mask = -1;
  s.color_blur = core.color_blur ? 1 : 0;
  s.color_xsigma = core.color_xsigma;
  s.color_ysigma = core.color_ysigma;
  s.aux_xsigma = sigma_default(record_setting(SETTING_AUX_XSIGMA));
  s.aux_ysigma = sigma_default(record_setting(SETTING_AUX_YSIGMA));
  s.hp_xsigma = core.hp_xsigma;
  s.hp_ysigma = core.hp_ysigma;
  s.kpower = default_of(PARAM_KPOWER);
  s.degree_x = core.degree_x;
  s.degree_y = core.degree_y;
  s.nsamples = core.nsamples;
  s.copylf = static_cast<int32_t>(default_of(PARAM_COPYLF));
  return s;
}

// Item ids, the aux sigmas, kpower and copylf are left behind, so changing them does not alter the
// resulting operation settings.
OperationSettings operation_settings_of(const FilterSettings &settings) {
  OperationSettings s;
  s.method = settings.method;
  s.color_blur = settings.color_blur != 0;
  s.color_xsigma = settings.color_xsigma;
  s.color_ysigma = settings.color_ysigma;
  s.hp_xsigma = settings.hp_xsigma;
  s.hp_ysigma = settings.hp_ysigma;
  s.degree_x = settings.degree_x;
  s.degree_y = settings.degree_y;
  s.nsamples = settings.nsamples;
  return s;
}

bool decode_stored_settings(const uint8_t *bytes, size_t size, FilterSettings *settings) {
  // The bytes are the struct's own memory image, so only an exact size is accepted; on refusal the
  // caller's settings keep their values.
  if (bytes == nullptr || size != sizeof(FilterSettings)) return false;
  std::memcpy(settings, bytes, sizeof(FilterSettings));
  return true;
}
