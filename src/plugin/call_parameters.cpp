/*
 * Turns the positional parameters of a non-interactive call into the plug-in's settings record. It
 * indexes the array without a length check, so the caller must first make sure that all parameters
 * are present. The layer and its mask are not set here; run() fills them in afterwards.
 */
#include "plugin/call_parameters.h"

#include "settings/parameter_table.h"

gint32 settings_from_parameters(const GimpParam *param, FilterSettings *settings) {
  settings->method = param[PARAM_METHOD].data.d_int32;
  const gint32 named_template = param[PARAM_TEMPLATE].data.d_drawable;
  settings->template_ = named_template;
  // A channel's id, say 42, is valid but no layer: the settings get -1 for template and mask while
  // 42 is still returned. A layer without a mask also gives a template_mask of -1.
  if (gimp_drawable_is_valid(settings->template_) && gimp_drawable_is_layer(settings->template_)) {
    settings->template_mask = gimp_layer_get_mask(settings->template_);
  } else {
    settings->template_ = -1;
    settings->template_mask = -1;
  }
  settings->color_blur = param[PARAM_COLOR_BLUR].data.d_int32;
  // One sigma pair from the call feeds all three stored pairs.
  const float xsigma = static_cast<float>(param[PARAM_XSIGMA].data.d_float);
  const float ysigma = static_cast<float>(param[PARAM_YSIGMA].data.d_float);
  settings->color_xsigma = settings->aux_xsigma = settings->hp_xsigma = xsigma;
  settings->color_ysigma = settings->aux_ysigma = settings->hp_ysigma = ysigma;
  settings->kpower = param[PARAM_KPOWER].data.d_float;
  // Taken bit for bit: a negative degree or count becomes a large unsigned one.
  settings->degree_x = static_cast<uint32_t>(param[PARAM_DEGREE_X].data.d_int32);
  settings->degree_y = static_cast<uint32_t>(param[PARAM_DEGREE_Y].data.d_int32);
  settings->nsamples = static_cast<uint32_t>(param[PARAM_NSAMPLES].data.d_int32);
  settings->copylf = param[PARAM_COPYLF].data.d_int32;
  return named_template;
}
