// SPDX-License-Identifier: GPL-3.0-or-later
// What a host's preview pane does for the PreviewController: read its
// settings as OK's run will, keep its widgets, and hop onto its toolkit's
// main loop. Every call but queue_settled comes from the main loop.
#pragma once

#include <string>
#include <vector>

#include "core/operations/layer_host.h"
#include "core/operations/layer_image.h"
#include "core/planes/core_status.h"
#include "hosts/common/preview/preview_key.h"

// The colour adjustment's template as the host read it; a failed `read`
// (an unusable template) is what OK's run would refuse.
struct PreviewTemplate {
  CoreStatus read;
  LayerImage image;
  std::vector<float> weights;
};

// The template and its mask through the host that OK's run would use, or
// the refusal (non-empty) that run would give instead.
PreviewTemplate read_preview_template(LayerHost &host, const std::string &refused);

class PreviewPaneSide {
 public:
  virtual ~PreviewPaneSide() = default;

  // The key of the settings as OK's run would see them now.
  virtual PreviewKey current_key() = 0;
  // Reads the template those settings name.
  virtual PreviewTemplate read_template() = 0;

  // The "Preview" toggle.
  virtual bool preview_on() = 0;
  virtual void show_busy(bool busy) = 0;
  // Has the preview drawn anew; its drawing asks PreviewController::read_shown.
  virtual void redraw() = 0;

  // From the worker thread: PreviewController::settled is to run once on
  // the main loop.
  virtual void queue_settled() = 0;
  // Drops the settled calls queued and not run yet.
  virtual void drop_queued_settled() = 0;
};
