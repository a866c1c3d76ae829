#include "plugin/call_parameters.h"

namespace {

gint32 named_template = -1;

}  // namespace

gint32 requested_template() { return named_template; }

void settings_from_parameters(const GimpParam *param, FilterSettings *settings) {
  settings->method = param[3].data.d_int32;
  settings->template_ = named_template = param[4].data.d_drawable;
  if (gimp_drawable_is_valid(settings->template_) && gimp_drawable_is_layer(settings->template_)) {
    settings->template_mask = gimp_layer_get_mask(settings->template_);
  } else {
    settings->template_ = -1;
    settings->template_mask = -1;
  }
  settings->color_blur = param[5].data.d_int32;
  // One sigma pair from the call feeds all three stored pairs.
  const float xsigma = static_cast<float>(param[6].data.d_float);
  const float ysigma = static_cast<float>(param[7].data.d_float);
  settings->color_xsigma = settings->aux_xsigma = settings->hp_xsigma = xsigma;
  settings->color_ysigma = settings->aux_ysigma = settings->hp_ysigma = ysigma;
  settings->kpower = param[8].data.d_float;
  // Taken bit for bit: a negative degree or count becomes a large unsigned one.
  settings->degree_x = static_cast<uint32_t>(param[9].data.d_int32);
  settings->degree_y = static_cast<uint32_t>(param[10].data.d_int32);
  settings->nsamples = static_cast<uint32_t>(param[11].data.d_int32);
  settings->copylf = param[12].data.d_int32;
}
