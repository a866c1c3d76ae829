// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/call_parameters.h"

#include "core/settings/parameter_table.h"

std::optional<double> CallParameters::value(const ParameterInfo &row) const {
  const int position = parameter_position(row);
  if (position < 0 || position >= count_) return std::nullopt;  // a row this call does not have
  switch (row.type) {
    case ParameterType::INT32:
    case ParameterType::SWITCH:
    case ParameterType::CHOICE:
      return param_[position].data.d_int32;
    case ParameterType::FLOAT:
      return param_[position].data.d_float;
    default:  // run mode, image and drawables are no settings
      return std::nullopt;
  }
}

gint32 settings_from_parameters(const CallParameters &call, const GimpParam *param, FilterSettings *settings) {
  // The call's one sigma pair feeds all three stored pairs.
  fill_record(call, settings);
  const gint32 named_template = param[PARAM_TEMPLATE].data.d_drawable;
  settings->template_ = named_template;
  if (gimp_drawable_is_valid(settings->template_) && gimp_drawable_is_layer(settings->template_)) {
    settings->template_mask = gimp_layer_get_mask(settings->template_);
  } else {
    settings->template_ = -1;
    settings->template_mask = -1;
  }
  return named_template;
}
