// SPDX-License-Identifier: GPL-3.0-or-later
// The operations' host in GIMP 3: drawables as objects, GEGL buffers, the
// progress bar and GIMP's thread count.
#pragma once

#include <libgimp/gimp.h>

#include "core/operations/layer_host.h"

class Gimp3LayerHost : public LayerHost {
 public:
  // `layer` has passed the layer refusal; `templ` may be null or any drawable.
  // Both stay owned by the caller.
  Gimp3LayerHost(GimpDrawable *layer, GimpDrawable *templ) : layer_(layer), template_(templ) {}

  CoreStatus read_layer(LayerRole role, LayerImage *image) override;
  std::vector<float> read_mask(LayerRole role, int width, int height) override;
  CoreStatus write_result(const LayerImage &image) override;
  void report_progress(double position) override { gimp_progress_update(position); }
  int thread_count() override { return gimp_get_num_processors(); }
  bool still_wanted() override { return true; }

 private:
  GimpDrawable *layer_;
  GimpDrawable *template_;
};
