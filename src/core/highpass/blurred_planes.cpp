// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/blurred_planes.h"

#include <utility>

#include "core/planes/blur_plane.h"
#include "core/planes/plane.h"

namespace {

// Stores blurred channels by key so that a later run can reuse them, within a byte budget. For a
// channel that find does not have, make_room comes first, plane supplies storage, and keep takes
// over the finished planes; drop_spares ends the run. Planes of outdated blurs pass to a spare
// list and are handed out again by size. The channel is left out of this comparison, so all
// channels of one blur count as the same.
bool same_blur(const ChannelBlurKey &a, const ChannelBlurKey &b) {
  return a.width == b.width && a.height == b.height && a.xsigma == b.xsigma && a.ysigma == b.ysigma &&
         a.wraps == b.wraps && a.masked == b.masked;
}

}  // namespace

ChannelBlurKey channel_blur_key(const OperationSettings &settings, int width, int height, bool masked,
                                int channel) {
  return {width, height, settings.hp_xsigma, settings.hp_ysigma, blur_wraps(highpass_window(settings)), masked,
          channel};
}

uint64_t channel_blur_bytes(int width, int height) {
  // Two planes are counted even when a blur has no weights plane; widening before multiplying
  // keeps large sizes from overflowing int.
  return 2 * sizeof(float) * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

BlurredPlanes::BlurredPlanes(uint64_t budget) : budget_(budget) {}

const ChannelBlur *BlurredPlanes::find(const ChannelBlurKey &key) const {
  for (const Kept &kept : kept_)
    if (same_blur(kept.key, key) && kept.key.channel == key.channel) return &kept.blur;
  return nullptr;
}

// Forgetting a blur ends the use of the ChannelBlur pointers that find or keep gave for it.
bool BlurredPlanes::make_room(const ChannelBlurKey &key) {
  for (auto kept = kept_.begin(); kept != kept_.end();) {
    if (same_blur(kept->key, key)) {
      ++kept;
      continue;
    }
    const size_t count = static_cast<size_t>(kept->key.width) * static_cast<size_t>(kept->key.height);
    spares_.push_back(Spare{count, std::move(kept->values)});
    if (kept->weights) spares_.push_back(Spare{count, std::move(kept->weights)});
    kept = kept_.erase(kept);
  }
  const uint64_t bytes = channel_blur_bytes(key.width, key.height);
  // The kept blurs left here share the key's size, so the product is their total. Testing `bytes`
  // first keeps the unsigned subtraction from wrapping. With a budget of 100 and 40 per blur, one
  // kept blur leaves room (40 <= 60), two do not (80 > 60).
  return bytes <= budget_ && kept_.size() * bytes <= budget_ - bytes;
}

const ChannelBlur *BlurredPlanes::keep(const ChannelBlurKey &key, std::unique_ptr<float[]> values,
                                       std::unique_ptr<float[]> weights, const ChannelBlur &blur) {
  // The raw pointers are taken before the moves below empty `values` and `weights`.
  const ChannelBlur planes{values.get(), weights.get(), blur.valid, blur.sum};
  kept_.push_back(Kept{key, std::move(values), std::move(weights), planes});
  return &kept_.back().blur;
}

std::unique_ptr<float[]> BlurredPlanes::plane(int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (auto spare = spares_.begin(); spare != spares_.end(); ++spare)
    if (spare->count == count) {
      // Moved out before the erase, which destroys the spare.
      std::unique_ptr<float[]> values = std::move(spare->values);
      spares_.erase(spare);
      return values;
    }
  return make_unfilled_plane(width, height);
}

void BlurredPlanes::drop_spares() { spares_.clear(); }

bool BlurredPlanes::holds(const OperationSettings &settings, int width, int height, bool masked,
                          int channels) const {
  for (int c = 0; c < channels; ++c)
    if (!find(channel_blur_key(settings, width, height, masked, c))) return false;
  return true;
}
