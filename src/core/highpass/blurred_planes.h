// SPDX-License-Identifier: GPL-3.0-or-later
// The high-pass's blurred channels of one layer and its mask, kept between
// runs: a run whose blur reads the same (sigmas, wrapping, mask, channel)
// takes them rather than blurring again, and its result is the same bit for
// bit. Only one run at a time may use a store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/highpass/channel_blur.h"
#include "core/settings/operation_settings.h"

// What a channel's blur reads beside the layer and its mask.
struct ChannelBlurKey {
  int width;
  int height;
  float xsigma;
  float ysigma;
  bool wraps;   // blur_wraps: the tile changes this blur
  bool masked;  // the mask weighted it
  int channel;
};

ChannelBlurKey channel_blur_key(const OperationSettings &settings, int width, int height, bool masked,
                                int channel);

class BlurredPlanes {
 public:
  // Keeps planes while they take at most `budget` bytes together.
  explicit BlurredPlanes(uint64_t budget);

  // The kept blur for `key`, or null.
  const ChannelBlur *find(const ChannelBlurKey &key) const;

  // Before a channel is blurred: forgets every other blur, as the settings
  // have moved on from it, and tells whether this channel's two planes
  // would then fit the budget. The forgotten planes stay as spares until
  // drop_spares.
  bool make_room(const ChannelBlurKey &key);

  // Storage for a plane of width x height that is written whole before it
  // is read: a spare of that size, whose pages the kernel need not map and
  // clear again (a tenth of a fresh blur's time at 12 MP), or a new one.
  std::unique_ptr<float[]> plane(int width, int height);

  // Frees the spares no blur took: called at the end of a run, so that the
  // store holds no more than its kept blurs between runs.
  void drop_spares();

  // Takes over the planes of a blur that ran to its end, whose mean's terms
  // `blur` holds, and returns the kept blur. make_room must have said they fit.
  const ChannelBlur *keep(const ChannelBlurKey &key, std::unique_ptr<float[]> values,
                          std::unique_ptr<float[]> weights, const ChannelBlur &blur);

  // Whether every channel below `channels` is kept for these settings.
  bool holds(const OperationSettings &settings, int width, int height, bool masked, int channels) const;

 private:
  struct Kept {
    ChannelBlurKey key;
    std::unique_ptr<float[]> values;
    std::unique_ptr<float[]> weights;
    ChannelBlur blur;
  };
  const uint64_t budget_;
  std::list<Kept> kept_;  // a kept blur stays where it is while others come
  struct Spare {
    size_t count;
    std::unique_ptr<float[]> values;
  };
  std::vector<Spare> spares_;
};

// The bytes of one kept channel's planes.
uint64_t channel_blur_bytes(int width, int height);
