// SPDX-License-Identifier: GPL-3.0-or-later
// A GIMP 2.10 drawable that is detached however its scope ends, a thrown
// bad_alloc included, so that its tiles are flushed and freed.
#pragma once

#include <libgimp/gimp.h>

#include <memory>

struct DrawableDetach {
  void operator()(GimpDrawable *drawable) const { gimp_drawable_detach(drawable); }
};
using DrawableHandle = std::unique_ptr<GimpDrawable, DrawableDetach>;
