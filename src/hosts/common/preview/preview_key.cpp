// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/preview_key.h"

#include "core/settings/setting_source.h"

namespace {

// Any method but the two named ones is Polynome.
int32_t method_of(const OperationSettings &s) {
  return s.method == METHOD_COLOR || s.method == METHOD_GAUSS ? s.method : METHOD_POLYNOME;
}

}  // namespace

bool same_result(const PreviewKey &a, const PreviewKey &b) {
  const OperationSettings &s = a.settings, &t = b.settings;
  if (method_of(s) != method_of(t)) return false;
  // Two Gauss keys naming template layers 3 and 7 pass this test and are judged by their settings
  // alone.
  if (method_of(s) == METHOD_COLOR &&
      (a.template_layer != b.template_layer || a.template_mask != b.template_mask))
    return false;
  bool same = true;
  for_each_setting([&](const ParameterInfo &row) {
    // The method row is left out because its raw values may differ where method_of agrees: two
    // different values that both count as Polynome must not make the keys differ.
    if (row.read_by && row.read_by(s) && parameter_position(row) != PARAM_METHOD)
      same = same && member_value(s, row) == member_value(t, row);
  });
  return same;
}
