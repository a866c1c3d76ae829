// SPDX-License-Identifier: GPL-3.0-or-later
// One channel of a layer as floating-point levels, row after row.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/planes/large_pages.h"

struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> values;  // element y * width + x
};

inline Plane make_plane(int width, int height) {
  Plane p;
  p.width = width;
  p.height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  p.values.reserve(count);
  advise_large_pages(p.values.data(), count * sizeof(float));
  p.values.assign(count, 0.0f);
  return p;
}

// Storage for a plane that is written whole before it is read: not cleared,
// so that its pages are first touched by the threads that fill it.
inline std::unique_ptr<float[]> make_unfilled_plane(int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::unique_ptr<float[]> values(new float[count]);
  advise_large_pages(values.get(), count * sizeof(float));
  return values;
}
