#include "gimp3/editable_highpass.h"

#include "gimp3/editable_filter.h"
#include "settings/procedure_info.h"

CoreStatus append_highpass_filter(GimpDrawable *layer, const OperationSettings &settings) {
  return append_editable_filter(layer, HIGHPASS_OPERATION_NAME, HIGHPASS_OPERATION_TITLE, [&](GObject *config) {
    // GIMP offers a GEGL enum property as a choice of its nicks.
    g_object_set(config, "method", settings.method == METHOD_GAUSS ? "gauss" : "polynome", "xsigma",
                 static_cast<gdouble>(settings.hp_xsigma), "ysigma", static_cast<gdouble>(settings.hp_ysigma),
                 "degree-x", static_cast<gint>(settings.degree_x), "degree-y", static_cast<gint>(settings.degree_y),
                 "nsamples", static_cast<gint>(settings.nsamples), nullptr);
  });
}
