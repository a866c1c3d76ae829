#include "plugin/filter_settings.h"

#include <cstring>

FilterSettings default_filter_settings() {
  FilterSettings s;
  s.method = METHOD_POLYNOME;
  s.drawable = -1;
  s.drawable_mask = -1;
  s.template_ = -1;
  s.template_mask = -1;
  s.color_blur = 0;
  s.color_xsigma = 2.0f;
  s.color_ysigma = 2.0f;
  s.aux_xsigma = 16.0f;
  s.aux_ysigma = 16.0f;
  s.hp_xsigma = 64.0f;
  s.hp_ysigma = 64.0f;
  s.kpower = 2.0;
  s.degree_x = 3;
  s.degree_y = 3;
  s.nsamples = 10000;
  s.copylf = 0;
  return s;
}

bool decode_stored_settings(const uint8_t *bytes, size_t size, FilterSettings *settings) {
  if (bytes == nullptr || size != sizeof(FilterSettings)) return false;
  std::memcpy(settings, bytes, sizeof(FilterSettings));
  return true;
}
