// SPDX-License-Identifier: GPL-3.0-or-later
// What the operations need from the program that runs them: GIMP 2.10, GIMP 3
// or the batch tool each implement this, and the operations know no other.
#pragma once

#include <vector>

#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"

enum class LayerRole { LAYER, TEMPLATE };

class LayerHost {
 public:
  virtual ~LayerHost() = default;

  // The whole processed layer, or the colour adjustment's template. A
  // failure's message says why (no template chosen, not a layer, ...).
  virtual CoreStatus read_layer(LayerRole role, LayerImage *image) = 0;

  // The weights (0..1) of that layer's mask, width x height as read; empty
  // when it has none or the mask does not cover the layer pixel for pixel.
  virtual std::vector<float> read_mask(LayerRole role, int width, int height) = 0;

  // Hands the processed layer back; a host that refuses it says why.
  virtual CoreStatus write_result(const LayerImage &image) = 0;

  // The same, from an operation that is done with its image: a host that
  // keeps results in memory takes the samples over rather than copying a
  // photo's worth of them.
  virtual CoreStatus hand_over_result(LayerImage &&image) { return write_result(image); }

  // A position from 0 to 1 on the host's progress bar.
  virtual void report_progress(double position) = 0;

  // How many threads the core may use; below 1 means all the processor has.
  virtual int thread_count() = 0;

  // False once the result is no longer wanted; the operation then stops
  // between steps and writes nothing. Asked from any of the core's threads
  // while it works, so it must be thread-safe and cheap (an atomic flag).
  virtual bool still_wanted() = 0;
};
