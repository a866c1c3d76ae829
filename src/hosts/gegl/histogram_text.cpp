// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gegl/histogram_text.h"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Turns level histograms into a versioned ASCII text and back without losing a bit. Writing lays
// out each channel as its total and then its bins, and puts the prefix and the channel count
// before the base64. Reading checks prefix, count, alphabet and decoded size, in this order,
// before it changes the result.
const std::string PREFIX = "pellisand-histograms-1:";
constexpr int MAX_CHANNELS = 4;
// With 256 bins this is 257 doubles of 8 bytes, or 2056 bytes a channel.
constexpr size_t CHANNEL_BYTES = (1 + LEVEL_BINS) * sizeof(double);

void put_double(double value, std::vector<uint8_t> *bytes) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Shifting puts the lowest byte first on a machine of either byte order; 1.0 becomes six zero
  // bytes, then F0 and 3F.
  for (int i = 0; i < 8; ++i) bytes->push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

double get_double(const uint8_t *bytes) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

std::string histograms_to_text(const ChannelHistograms &histograms) {
  std::vector<uint8_t> bytes;
  bytes.reserve(histograms.bins.size() * CHANNEL_BYTES);
  for (size_t c = 0; c < histograms.bins.size(); ++c) {
    put_double(histograms.totals[c], &bytes);
    for (double bin : histograms.bins[c]) put_double(bin, &bytes);
  }
  gchar *base64 = g_base64_encode(bytes.data(), bytes.size());
  const std::string text = PREFIX + std::to_string(histograms.bins.size()) + ":" + base64;
  g_free(base64);
  return text;
}

bool histograms_from_text(const std::string &text, ChannelHistograms *histograms) {
  if (text.compare(0, PREFIX.size(), PREFIX) != 0) return false;
  const size_t colon = text.find(':', PREFIX.size());
  // The count is a single digit, so the colon must stand one place after it; a missing colon gives
  // npos and fails here too.
  if (colon != PREFIX.size() + 1) return false;
  const int channels = text[PREFIX.size()] - '0';
  if (channels < 1 || channels > MAX_CHANNELS) return false;
  const std::string base64 = text.substr(colon + 1);
  // g_base64_decode skips foreign characters without an error, so they have to be refused
  // beforehand.
  if (base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
      std::string::npos)
    return false;
  gsize size = 0;
  guchar *bytes = g_base64_decode(base64.c_str(), &size);
  // Three channels, for example, need exactly 6168 bytes, so the loops below can't read past the
  // decoded data.
  const bool fits = size == channels * CHANNEL_BYTES;
  if (fits) {
    histograms->bins.assign(static_cast<size_t>(channels), LevelBins{});
    histograms->totals.assign(static_cast<size_t>(channels), 0.0);
    for (int c = 0; c < channels; ++c) {
      const uint8_t *channel = bytes + c * CHANNEL_BYTES;
      histograms->totals[c] = get_double(channel);
      for (int k = 0; k < LEVEL_BINS; ++k) histograms->bins[c][k] = get_double(channel + (1 + k) * sizeof(double));
    }
  }
  g_free(bytes);
  return fits;
}
