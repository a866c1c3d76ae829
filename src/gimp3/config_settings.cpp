#include "gimp3/config_settings.h"

OperationSettings settings_from_config(GimpProcedureConfig *config, GimpRunMode run_mode) {
  gint method = 0, degree_x = 0, degree_y = 0, nsamples = 0;
  gboolean color_blur = FALSE;
  gdouble xsigma = 0, ysigma = 0;
  g_object_get(config, "method", &method, "color-blur", &color_blur, "xsigma", &xsigma, "ysigma", &ysigma,
               "degree-x", &degree_x, "degree-y", &degree_y, "nsamples", &nsamples, nullptr);
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.color_blur = color_blur;
  s.color_xsigma = s.hp_xsigma = static_cast<float>(xsigma);
  s.color_ysigma = s.hp_ysigma = static_cast<float>(ysigma);
  s.degree_x = static_cast<uint32_t>(degree_x);
  s.degree_y = static_cast<uint32_t>(degree_y);
  s.nsamples = static_cast<uint32_t>(nsamples);
  if (run_mode != GIMP_RUN_NONINTERACTIVE) {
    gdouble color_xsigma = 0, color_ysigma = 0;
    g_object_get(config, "color-xsigma", &color_xsigma, "color-ysigma", &color_ysigma, nullptr);
    s.color_xsigma = static_cast<float>(color_xsigma);
    s.color_ysigma = static_cast<float>(color_ysigma);
  }
  return s;
}
