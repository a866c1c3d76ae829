// SPDX-License-Identifier: GPL-3.0-or-later
// --shard I/N: the share of a file list one of N tasks processes. A file's
// share follows from its name alone, so N tasks given the same list in any
// order process every file exactly once between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Shard {
  uint64_t index = 0;
  uint64_t count = 1;  // 1: the whole list
};

// "I/N" with 0 <= I < N; nothing for anything else.
std::optional<Shard> parse_shard(const std::string &text);

// `key`: the file's result path below the output folder (its name, or its
// folders as given with --keep-paths).
bool is_in_shard(const std::string &key, const Shard &shard);
