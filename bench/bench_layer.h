// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' photo: a 4000 x 3000 layer with uneven lighting and fine
// texture, and a mask with soft edges and a masked-out region. Deterministic.
#pragma once

#include <cstdint>
#include <vector>

constexpr int BENCH_WIDTH = 4000;
constexpr int BENCH_HEIGHT = 3000;

// width x height pixels of `bpp` interleaved bytes.
std::vector<uint8_t> bench_layer(int width, int height, int bpp);

// width x height weights in 0..1, a quarter of them 0.
std::vector<float> bench_mask(int width, int height);

// Channel 0 of bench_layer as levels in 0..1.
std::vector<float> bench_plane(int width, int height);
