// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/whole_input_filter.h"

#include "hosts/gegl/level_format.h"
#include "run/checked_run.h"

namespace {

// Makes a GEGL operation compute its whole input in one run. The class hooks answer each region
// request with the input's bounding box, and prepare sets one float format on both pads, which the
// run later reads back from the output pad. A failed run logs its reason and passes the input
// through.
const GeglRectangle *whole_input(GeglOperation *operation) {
  return gegl_operation_source_get_bounding_box(operation, "input");
}

void prepare(GeglOperation *operation) {
  const Babl *format = level_format(gegl_operation_get_source_format(operation, "input"));
  gegl_operation_set_format(operation, "input", format);
  gegl_operation_set_format(operation, "output", format);
}

// Without a bounding box from the input, the requested region itself is the answer.
GeglRectangle whole_or(GeglOperation *operation, const GeglRectangle *otherwise) {
  const GeglRectangle *whole = whole_input(operation);
  return whole ? *whole : *otherwise;
}

GeglRectangle required_for_output(GeglOperation *operation, const gchar *, const GeglRectangle *roi) {
  return whole_or(operation, roi);
}

// A change of one input pixel can alter the whole output, so all of it is invalidated.
GeglRectangle invalidated_by_change(GeglOperation *operation, const gchar *, const GeglRectangle *roi) {
  return whole_or(operation, roi);
}

GeglRectangle cached_region(GeglOperation *operation, const GeglRectangle *roi) { return whole_or(operation, roi); }

}  // namespace

void compute_whole_input_at_once(GeglOperationClass *klass) {
  klass->prepare = prepare;
  klass->get_required_for_output = required_for_output;
  klass->get_invalidated_by_change = invalidated_by_change;
  klass->get_cached_region = cached_region;
  // Otherwise GEGL could split the output among threads, and process would run the whole
  // computation once for each piece.
  klass->threaded = FALSE;
}

gboolean process_whole_input(GeglOperation *operation, GeglBuffer *input, GeglBuffer *output,
                             const OperationSettings &settings,
                             const std::function<CoreStatus(FilterLayerHost &host)> &compute) {
  const GeglRectangle *whole = whole_input(operation);
  if (!whole || whole->width <= 0 || whole->height <= 0) return TRUE;
  // Boundedness is asked of the source's own format: the pad's format is always float, and would
  // make an integer layer look unbounded.
  FilterLayerHost host(
      input, output, *whole, gegl_operation_get_format(operation, "output"),
      holds_unbounded_levels(gegl_operation_get_source_format(operation, "input")),
      [operation](double position) { gegl_operation_progress(operation, position, const_cast<gchar *>("")); });
  const CoreStatus status = outcome_status(
      checked_run(settings, LayerFacts(), whole->width, whole->height, [&] { return compute(host); }));
  // Without the copy the output would lack a result; with it the layer shows unchanged, and GEGL
  // still gets TRUE.
  if (!status.ok) {
    g_warning("%s", status.message.c_str());
    gegl_buffer_copy(input, whole, GEGL_ABYSS_NONE, output, whole);
  }
  return TRUE;
}
