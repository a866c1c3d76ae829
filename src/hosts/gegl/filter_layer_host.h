// SPDX-License-Identifier: GPL-3.0-or-later
// The operations' host inside a GEGL operation: the whole input buffer as
// float levels in, the result into the output buffer, GEGL's thread count.
#pragma once

#include <gegl.h>

#include <functional>
#include <utility>

#include "core/operations/layer_host.h"

class FilterLayerHost : public LayerHost {
 public:
  // Reads and writes `extent` in `format` (a float format of level_format);
  // `progress` reports to the operation's node.
  FilterLayerHost(GeglBuffer *input, GeglBuffer *output, const GeglRectangle &extent, const Babl *format,
                  bool unbounded, std::function<void(double)> progress)
      : input_(input),
        output_(output),
        extent_(extent),
        format_(format),
        unbounded_(unbounded),
        progress_(std::move(progress)) {}

  // The layer only: an operation of one input has no template.
  CoreStatus read_layer(LayerRole role, LayerImage *image) override;
  // None: GIMP limits a filter's result by the layer mask itself.
  std::vector<float> read_mask(LayerRole, int, int) override { return std::vector<float>(); }
  CoreStatus write_result(const LayerImage &image) override;
  void report_progress(double position) override { progress_(position); }
  // GEGL's own setting, which GIMP sets from its preferences.
  int thread_count() override;
  // GEGL tells an operation nothing of a request it no longer needs, so a
  // computation runs to its end.
  bool still_wanted() override { return true; }

 private:
  GeglBuffer *input_;
  GeglBuffer *output_;
  const GeglRectangle extent_;
  const Babl *format_;
  const bool unbounded_;
  const std::function<void(double)> progress_;
};
