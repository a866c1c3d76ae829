// SPDX-License-Identifier: GPL-3.0-or-later
// Histogram matching's table from two histograms, and the remap through it.
// Input, once for the template and once for the layer:
//   byte       kind: 0 raw doubles as the histogram (NaN, infinities,
//              negatives), 1 levels from bytes, 2 levels as raw floats
//   byte       weights: none, from bytes, or all 0 (a black mask, whose
//              histogram is not a number in every bin)
//   then       kind 0: 256 doubles; kinds 1, 2: a count n (1 + byte), n
//              levels (a byte or 4 bytes each) and n weight bytes
// The rest: raw float levels for the remap.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/color/level_histogram.h"
#include "core/color/level_table.h"
#include "fuzz_input.h"

namespace {

// Whether the histogram came from levels and weights as the operation forms
// it; only then do its sums rise from 0 to 1 (or are all not a number).
bool read_histogram(FuzzInput &in, double *histogram) {
  const int kind = in.byte() % 3;
  const int weight_kind = in.byte() % 3;
  if (kind == 0) {
    for (int k = 0; k < LEVEL_BINS; ++k) {
      uint64_t bits = in.u32();
      bits |= static_cast<uint64_t>(in.u32()) << 32;
      std::memcpy(&histogram[k], &bits, sizeof bits);
    }
    return false;
  }
  const int n = 1 + in.byte();
  std::vector<float> levels(n), weights(n, 0.0f);
  for (float &level : levels) level = kind == 1 ? in.byte() / 255.0f : in.raw_float();
  if (weight_kind == 1)
    for (float &weight : weights) weight = in.byte() / 255.0f;
  level_histogram(1, histogram, levels.data(), n, weight_kind == 0 ? nullptr : weights.data());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in{data, size};
  double template_histogram[LEVEL_BINS], layer_histogram[LEVEL_BINS];
  const bool template_formed = read_histogram(in, template_histogram);
  const bool layer_formed = read_histogram(in, layer_histogram);
  double template_sums[LEVEL_BINS], layer_sums[LEVEL_BINS];
  cumulative_sums(template_histogram, template_sums);
  cumulative_sums(layer_histogram, layer_sums);

  // Every bin must get an entry, whatever the sums hold.
  const double unset = -1.25e300;
  double table[LEVEL_BINS];
  for (double &entry : table) entry = unset;
  build_level_table(template_sums, layer_sums, table);
  for (const double entry : table) FUZZ_CHECK(entry != unset);

  const bool template_nan = std::isnan(template_sums[LEVEL_BINS - 1]);
  const bool layer_nan = std::isnan(layer_sums[LEVEL_BINS - 1]);
  if (template_formed && layer_formed) {
    // The template's brightest level: its highest bin above 0.
    int brightest = 0;
    for (int k = 0; k < LEVEL_BINS; ++k)
      if (template_histogram[k] > 0.0) brightest = k;
    int last_run = LEVEL_BINS - 1;
    while (last_run > 0 && layer_sums[last_run - 1] == layer_sums[LEVEL_BINS - 1]) --last_run;
    for (int k = 0; k < LEVEL_BINS; ++k) {
      // A histogram without weight says nothing: the channel becomes 0.
      if (template_nan || layer_nan) {
        FUZZ_CHECK(table[k] == 0.0);
        continue;
      }
      // Not monotone in general: a run that meets a template sum exactly
      // starts at the bottom of that template bin. Nothing goes beyond the
      // top of the template's brightest bin, and the layer's brightest
      // pixels take that bin's level.
      FUZZ_CHECK(table[k] >= 0.0 && table[k] <= (brightest + 1) / 255.0);
      if (k >= last_run) FUZZ_CHECK(table[k] == brightest / 255.0);
    }
  }

  std::vector<float> levels(in.remaining() / 4);
  for (float &level : levels) level = in.raw_float();
  remap_levels(levels.data(), levels.data(), levels.size(), table);
  return 0;
}
