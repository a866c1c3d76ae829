// SPDX-License-Identifier: GPL-3.0-or-later
// Histogram matching: the table that moves each level of the layer to the
// template level with the same cumulative share of the channel's weight.
#pragma once

#include <cstddef>

// table[b] is the new level for every layer level in bin b, from the
// cumulative sums of the template's and the layer's histograms. Entries may
// exceed 1 slightly (up to 256/255); write_channel clamps them.
void build_level_table(const double *template_sums, const double *layer_sums, double *table);

// dest[i] = table[level_bin(src[i])] for `count` levels; src and dest may be
// the same plane.
void remap_levels(const float *src, float *dest, size_t count, const double *table);
