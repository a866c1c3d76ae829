// SPDX-License-Identifier: GPL-3.0-or-later
// Counting over the rows of a plane on the core's threads. Counts add up
// exactly in any order, so the rows are counted apart and the totals come
// out as one pass in pixel order would give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// count_rows(first, end, counts) adds the counts of rows first .. end-1 into
// `counts` (`size` entries, zeroed); returns their sums over all rows.
std::vector<uint64_t> count_in_parallel(int rows, int width, size_t size,
                                        const std::function<void(int first, int end, uint64_t *counts)> &count_rows);
