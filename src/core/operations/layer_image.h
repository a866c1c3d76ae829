// SPDX-License-Identifier: GPL-3.0-or-later
// A layer's pixels as a host hands them to the operations and takes them
// back: interleaved channels, alpha included as a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// How the samples are held: 8-bit layers as their bytes, which the
// operations treat with byte arithmetic; every other precision as float
// levels, 0..1 for integer precisions and any value for float ones.
enum class SampleType { BYTES, LEVELS };

struct LayerImage {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha
  SampleType type = SampleType::BYTES;
  // Rows of width * channels samples, no gaps, in `bytes` or `levels` by
  // type; left unfilled until read into, as zeroing a photo's worth of
  // samples first costs as much as the read.
  std::unique_ptr<uint8_t[]> bytes;
  std::unique_ptr<float[]> levels;
  // Levels of a float precision may lie outside 0..1 and are written back
  // as computed, so that HDR values survive; integer precisions are clamped.
  bool unbounded = false;
  // The host keeps the layer's alpha whatever is written ("Lock alpha
  // channel" in GIMP), so the operations need not compute it.
  bool alpha_locked = false;

  size_t sample_count() const { return static_cast<size_t>(width) * height * channels; }
};

// An image of the given shape with unfilled bytes.
LayerImage make_layer_image(int width, int height, int channels);

// An image of the given shape with unfilled float levels.
LayerImage make_level_image(int width, int height, int channels, bool unbounded);

// The channels an operation must compute: all but a locked alpha.
int channels_to_process(const LayerImage &image);
