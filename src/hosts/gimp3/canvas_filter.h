// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's result on the canvas: the editable operation appended to the
// layer as a GIMP 3 filter while the image's undo is frozen, so that neither
// the filter nor its removal becomes an undo step. OK's run then makes its
// own single step, the same as without this preview.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "core/planes/core_status.h"
#include "core/settings/operation_settings.h"

class CanvasFilter {
 public:
  explicit CanvasFilter(GimpDrawable *layer);
  // Removes the filter, as remove() does.
  ~CanvasFilter();
  CanvasFilter(const CanvasFilter &) = delete;
  CanvasFilter &operator=(const CanvasFilter &) = delete;

  // Shows the result of `settings` (its method picks the operation; the
  // colour match measures `templ`): the shown filter updated, or a new one
  // where the operation or its title changes. On failure the canvas shows
  // the layer as it is.
  CoreStatus show(const OperationSettings &settings, GimpDrawable *templ);
  // Takes the filter off the layer, leaving its bytes and filter list as
  // they were, and thaws the image's undo.
  void remove();
  // True once GIMP could not make the operation: the GEGL module is missing.
  bool operation_missing() const { return operation_missing_; }

 private:
  // In place of the shown filter, a new one not yet appended.
  CoreStatus make(const char *operation, const std::string &title);

  GimpDrawable *layer_;
  GimpImage *image_;
  GimpDrawableFilter *filter_ = nullptr;  // owned by libgimp
  std::string operation_, title_;
  bool frozen_ = false, operation_missing_ = false;
};
