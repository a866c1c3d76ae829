// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/filter_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Fixes the binary form of the stored settings: a 72-byte record is decoded field by field, and
// any other size or a null pointer is refused with the output untouched. put writes test values at
// byte offsets and same_bytes detects any change to a record.
template <typename T>
void put(std::vector<uint8_t> &bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A bytewise comparison works because the fields leave no gaps: twelve 4-byte fields, one double
// and four more 4-byte fields would be too many, while the twelve up to offset 48, the double and
// the four after it make 48 + 8 + 16 = 72.
bool same_bytes(const FilterSettings &a, const FilterSettings &b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FilterSettings, StoredRecordOfExactlySeventyTwoBytesIsTaken) {
  // Little-endian fields at their fixed offsets.
  std::vector<uint8_t> bytes(72, 0);
  put<int32_t>(bytes, 0, 1);
  put<int32_t>(bytes, 4, 17);
  put<int32_t>(bytes, 8, 18);
  put<int32_t>(bytes, 12, 19);
  put<int32_t>(bytes, 16, -1);
  put<int32_t>(bytes, 20, 1);
  put<float>(bytes, 24, 0.5f);
  put<float>(bytes, 28, 1.5f);
  put<float>(bytes, 32, 3.0f);
  put<float>(bytes, 36, 4.0f);
  put<float>(bytes, 40, 10.25f);
  put<float>(bytes, 44, 100.0f);
  // Offset 48 is a multiple of 8, so the double needs no padding before it.
  put<double>(bytes, 48, 3.25);
  put<uint32_t>(bytes, 56, 4);
  put<uint32_t>(bytes, 60, 0xFFFFFFFFu);
  // The degree before this is the largest 32-bit value and copylf below is 7; both must come back
  // as stored, neither limited nor reduced to 0 or 1.
  put<uint32_t>(bytes, 64, 123456);
  put<int32_t>(bytes, 68, 7);

  FilterSettings s = default_filter_settings();
  ASSERT_TRUE(decode_stored_settings(bytes.data(), bytes.size(), &s));
  EXPECT_EQ(s.method, 1);
  EXPECT_EQ(s.drawable, 17);
  EXPECT_EQ(s.drawable_mask, 18);
  EXPECT_EQ(s.template_, 19);
  EXPECT_EQ(s.template_mask, -1);
  EXPECT_EQ(s.color_blur, 1);
  EXPECT_EQ(s.color_xsigma, 0.5f);
  EXPECT_EQ(s.color_ysigma, 1.5f);
  EXPECT_EQ(s.aux_xsigma, 3.0f);
  EXPECT_EQ(s.aux_ysigma, 4.0f);
  EXPECT_EQ(s.hp_xsigma, 10.25f);
  EXPECT_EQ(s.hp_ysigma, 100.0f);
  EXPECT_EQ(s.kpower, 3.25);
  EXPECT_EQ(s.degree_x, 4u);
  EXPECT_EQ(s.degree_y, 0xFFFFFFFFu);
  EXPECT_EQ(s.nsamples, 123456u);
  EXPECT_EQ(s.copylf, 7);
}

TEST(FilterSettings, StoredDataOfAnyOtherSizeLeavesTheDefaults) {
  // 73 bytes keep the longest size within the buffer, and the nonzero filler would show up in a
  // partly overwritten record.
  const std::vector<uint8_t> bytes(73, 0x11);
  for (size_t size : {size_t{0}, size_t{71}, size_t{73}}) {
    FilterSettings s = default_filter_settings();
    EXPECT_FALSE(decode_stored_settings(bytes.data(), size, &s)) << size;
    EXPECT_TRUE(same_bytes(s, default_filter_settings())) << size;
  }
  FilterSettings s = default_filter_settings();
  // The size is right here, so only the null pointer can cause the refusal.
  EXPECT_FALSE(decode_stored_settings(nullptr, 72, &s));
  EXPECT_TRUE(same_bytes(s, default_filter_settings()));
}

}  // namespace
