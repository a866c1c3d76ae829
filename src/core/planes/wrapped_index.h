// SPDX-License-Identifier: GPL-3.0-or-later
// Where a sample beyond the edge of a tile comes from: the tile repeats, so
// index i of a line of `size` samples is i modulo size, for any i.
#pragma once

inline int wrapped_index(int i, int size) {
  const int m = i % size;
  return m < 0 ? m + size : m;
}
