// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/common/preview/zoomed_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The layer columns (or lines) preview column `i` covers, clipped to `size`.
struct Span {
  // Half-open: `to` is the first index not covered, so to - from is the number covered and equal
  // ends mean none.
  int from, to;
};

Span clipped(int from, int to, int size) {
  // A span is widened to one pixel before it is clipped, so zooming in repeats pixels: 4..4
  // becomes 4..5. Outside the layer both ends land on the same border: 12..13 of size 10 becomes
  // 10..10, which is empty.
  return Span{std::clamp(from, 0, size), std::clamp(std::max(from + 1, to), 0, size)};
}

Span span_of(double start, double scale, const std::vector<int> &edges, int i, int size) {
  // The last pixel reads edges[i + 1] too, hence one edge more than there are pixels.
  if (!edges.empty()) return clipped(edges[i], edges[i + 1], size);
  // A span ends by the same formula as the next one starts, so a downscale neither skips nor
  // repeats a pixel: start 0 and scale 2.5 give 0..2, 2..5, 5..7.
  return clipped(static_cast<int>(std::floor(start + i * scale)), static_cast<int>(std::floor(start + (i + 1) * scale)),
                 size);
}

double sample(const LayerImage &image, size_t at) {
  return image.type == SampleType::BYTES ? image.bytes[at] : image.levels[at];
}

}  // namespace

LayerImage zoomed_view(const LayerImage &image, const ZoomedView &view) {
  LayerImage shown = image.type == SampleType::BYTES
                         ? make_layer_image(view.width, view.height, image.channels)
                         : make_level_image(view.width, view.height, image.channels, image.unbounded);
  const int channels = image.channels;
  const bool has_alpha = channels == 2 || channels == 4;
  // Doubles as the index of the alpha channel, which comes last where there is one.
  const int colours = has_alpha ? channels - 1 : channels;
  // Bytes are 0..255 and levels 0..1 at full alpha.
  const double opaque = image.type == SampleType::BYTES ? 255.0 : 1.0;
  std::vector<Span> columns(view.width);
  // The column spans are the same on every line, so they are worked out once.
  for (int i = 0; i < view.width; ++i) columns[i] = span_of(view.left, view.scale_x, view.column_edges, i, image.width);
  std::vector<double> sums(channels);
  for (int j = 0; j < view.height; ++j) {
    const Span lines = span_of(view.top, view.scale_y, view.line_edges, j, image.height);
    for (int i = 0; i < view.width; ++i) {
      const size_t to = (static_cast<size_t>(j) * view.width + i) * channels;
      const int count = (lines.to - lines.from) * (columns[i].to - columns[i].from);
      // Averaging would turn a wholly transparent pixel's colours black, so a single covered pixel
      // is copied instead.
      if (count == 1) {  // 1:1, transparent pixels' colours included
        const size_t from = (static_cast<size_t>(lines.from) * image.width + columns[i].from) * channels;
        for (int c = 0; c < channels; ++c) {
          if (image.type == SampleType::BYTES)
            shown.bytes[to + c] = image.bytes[from + c];
          else
            shown.levels[to + c] = image.levels[from + c];
        }
        continue;
      }
      std::fill(sums.begin(), sums.end(), 0.0);
      double weights = 0;  // the alpha-weighted count of pixels
      for (int y = lines.from; y < lines.to; ++y)
        for (int x = columns[i].from; x < columns[i].to; ++x) {
          const size_t at = (static_cast<size_t>(y) * image.width + x) * channels;
          const double weight = has_alpha ? sample(image, at + colours) / opaque : 1.0;
          for (int c = 0; c < colours; ++c) sums[c] += sample(image, at + c) * weight;
          if (has_alpha) sums[colours] += sample(image, at + colours);
          weights += weight;
        }
      // Colours are divided by the summed alpha weights, the alpha itself by the plain count. Two
      // byte pixels, 200 at alpha 255 and 100 at alpha 0, give the colour 200 / 1 = 200 and the
      // alpha 255 / 2, rounded to 128.
      for (int c = 0; c < channels; ++c) {
        // A wholly transparent area keeps black colours.
        const double divisor = c < colours ? weights : count;
        // An empty span beyond the layer also ends here: its count is 0, so each channel becomes
        // 0.
        const double mean = divisor > 0 ? sums[c] / divisor : 0.0;
        if (image.type == SampleType::BYTES)
          shown.bytes[to + c] = static_cast<uint8_t>(std::lround(std::clamp(mean, 0.0, 255.0)));
        else
          shown.levels[to + c] = static_cast<float>(mean);
      }
    }
  }
  return shown;
}
