// SPDX-License-Identifier: GPL-3.0-or-later
// The operations' host in GIMP 2.10: drawables by id, pixel regions for 8-bit
// drawables and GEGL buffers for every other precision,
// the progress bar and the thread count of GIMP's preferences.
#pragma once

#include <libgimp/gimp.h>

#include "core/operations/layer_host.h"
#include "hosts/gimp2/filter_settings.h"

class Gimp2LayerHost : public LayerHost {
 public:
  // `layer` and `mask` (or null) stay owned by the caller. `named_template`
  // is the id a non-interactive call passed, -1 otherwise: the settings
  // hold -1 for a template the call named but could not use, and the id
  // tells what was wrong with it.
  Gimp2LayerHost(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings,
                 gint32 named_template);

  CoreStatus read_layer(LayerRole role, LayerImage *image) override;
  std::vector<float> read_mask(LayerRole role, int width, int height) override;
  CoreStatus write_result(const LayerImage &image) override;
  void report_progress(double position) override;
  int thread_count() override;
  bool still_wanted() override { return true; }

 private:
  GimpDrawable *layer_;
  GimpDrawable *mask_;
  gint32 template_;
  gint32 template_mask_;
  gint32 named_template_;
};
