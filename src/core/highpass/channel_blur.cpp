// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/channel_blur.h"

#include "core/planes/core_cancel.h"

BlurWindow highpass_window(const OperationSettings &settings) {
  return {settings.hp_xsigma, settings.hp_ysigma, settings.tile};
}

CoreStatus blur_channel(const OperationSettings &settings, const float *plane, int width, int height,
                        const float *weights, BlurScratch scratch, BlurResult result, const BlurProgress &progress,
                        const std::vector<size_t> *excluded, ChannelBlur *blur) {
  const float *blurred = result.values;
  float *blurred_weights = result.weights;
  // The mean of the valid blurred values is one sum in pixel order, as the
  // result is defined; it is added up row by row while the blur finishes
  // the rows below.
  int64_t valid = 0;
  double sum = 0.0;
  const RowsDone add_rows = [&](int first, int end) {
    // The totals are captured by reference; adding into locals lets the loop
    // keep them in registers rather than store every addition.
    const float *values = blurred, *value_weights = blurred_weights;
    int64_t rows_valid = valid;
    double rows_sum = sum;
    const size_t stop = static_cast<size_t>(end) * width;
    for (size_t i = static_cast<size_t>(first) * width; i < stop; ++i) {
      if (value_weights[i] >= VALID_BLUR_WEIGHT) {
        ++rows_valid;
        rows_sum += values[i];
      }
    }
    valid = rows_valid;
    sum = rows_sum;
  };
  const bool excluding = excluded && !excluded->empty();
  blur_plane({width, height, BlurSource(plane, weights), scratch, result}, highpass_window(settings), progress,
             excluding ? RowsDone() : add_rows);
  if (!core_work_wanted()) return cancelled();
  if (excluding) {
    // Invalid from here on, so that the same sum, in pixel order, and the
    // sampling pass them by.
    for (size_t i : *excluded) blurred_weights[i] = 0.0f;
    add_rows(0, height);
  }
  *blur = ChannelBlur{blurred, blurred_weights, valid, sum};
  return CoreStatus{};
}
