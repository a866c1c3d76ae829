// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/shadow_merge.h"

#include <string>

CoreStatus merge_shadow(gint32 layer, int width, int height) {
  // GIMP may still refuse the merge for a reason no check before the read
  // foresaw (a layer that is in no image, for one); that must not pass as
  // success.
  if (!gimp_drawable_merge_shadow(layer, TRUE))
    return core_failure(std::string("Pellisand: GIMP refused to take the result into the layer (") +
                        gimp_get_pdb_error() + "); the layer is unchanged");
  gimp_drawable_update(layer, 0, 0, width, height);
  return CoreStatus{};
}
