/*
 * Tells whether two preview keys stand for the same result by comparing the settings that matter
 * to their common method, so differences in the others are ignored.
 */
#include "preview/preview_key.h"

namespace {

// Any method but the two named ones is Polynome.
int32_t method_of(const OperationSettings &s) {
  return s.method == METHOD_COLOR || s.method == METHOD_GAUSS ? s.method : METHOD_POLYNOME;
}

}  // namespace

bool same_result(const PreviewKey &a, const PreviewKey &b) {
  const OperationSettings &s = a.settings, &t = b.settings;
  const int32_t method = method_of(s);
  if (method != method_of(t)) return false;
  if (method == METHOD_COLOR) {
    if (a.template_layer != b.template_layer || a.template_mask != b.template_mask) return false;
    if (s.color_blur != t.color_blur) return false;
    // With the blur off in both keys the sigmas are not compared, so 2 against 5 still counts as
    // the same.
    return !s.color_blur || (s.color_xsigma == t.color_xsigma && s.color_ysigma == t.color_ysigma);
  }
  if (s.hp_xsigma != t.hp_xsigma || s.hp_ysigma != t.hp_ysigma) return false;
  return method == METHOD_GAUSS ||
         (s.degree_x == t.degree_x && s.degree_y == t.degree_y && s.nsamples == t.nsamples);
}
