// A layer's pixels as a host hands them to the operations and takes them
// back: interleaved channels, alpha included as a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct LayerImage {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha
  // Rows of width * channels bytes, no gaps; left unfilled until read into,
  // as zeroing a photo's worth of bytes first costs as much as the read.
  std::unique_ptr<uint8_t[]> bytes;
  // The host keeps the layer's alpha whatever is written ("Lock alpha
  // channel" in GIMP), so the operations need not compute it.
  bool alpha_locked = false;

  size_t sample_count() const { return static_cast<size_t>(width) * height * channels; }
};

// An image of the given shape with unfilled bytes.
LayerImage make_layer_image(int width, int height, int channels);

// The channels an operation must compute: all but a locked alpha.
int channels_to_process(const LayerImage &image);
