// SPDX-License-Identifier: GPL-3.0-or-later
// What a preview result was computed for: the operation's settings and, for
// the colour adjustment, the template layer and its mask as the host numbers
// them. The OK button compares its own key with the preview's.
#pragma once

#include <cstdint>

#include "core/settings/operation_settings.h"

struct PreviewKey {
  OperationSettings settings;
  int32_t template_layer = -1;
  int32_t template_mask = -1;
};

// Whether the two keys give the same result: fields their method does not
// read are not compared (Gauss ignores the degrees, the high-pass the template).
bool same_result(const PreviewKey &a, const PreviewKey &b);
