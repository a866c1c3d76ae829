// SPDX-License-Identifier: GPL-3.0-or-later
// The template as a preview reads it, alike in both GIMP hosts.
#include "hosts/common/preview/preview_pane_side.h"

PreviewTemplate read_preview_template(LayerHost &host, const std::string &refused) {
  PreviewTemplate templ;
  templ.read = refused.empty() ? host.read_layer(LayerRole::TEMPLATE, &templ.image) : core_failure(refused);
  if (templ.read.ok) templ.weights = host.read_mask(LayerRole::TEMPLATE, templ.image.width, templ.image.height);
  return templ;
}
