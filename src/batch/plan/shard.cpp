// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/shard.h"

#include "batch/plan/number_text.h"

namespace {

// FNV-1a, 64 bits: the same on every machine and build, unlike std::hash.
uint64_t fnv1a_64(const std::string &bytes) {
  // Both constants and the order, xor before multiply, decide which task gets which file. Tasks of
  // one run must agree on them, or files would be done twice or not at all.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

bool is_digits(const std::string &text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<Shard> parse_shard(const std::string &text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string index_text = text.substr(0, slash), count_text = text.substr(slash + 1);
  // Needed although parse_whole follows, since that accepts a sign: "+1/4" stops here, as does
  // "1/2/3", whose count text is "2/3".
  if (!is_digits(index_text) || !is_digits(count_text)) return std::nullopt;  // no signs, spaces or fractions
  const std::optional<int64_t> index = parse_whole(index_text), count = parse_whole(count_text);
  // A count of at least 1 keeps the modulo in is_in_shard defined. "0/4" to "3/4" pass, "4/4" does
  // not.
  if (!index || !count || *count < 1 || *index >= *count) return std::nullopt;
  return Shard{static_cast<uint64_t>(*index), static_cast<uint64_t>(*count)};
}

bool is_in_shard(const std::string &key, const Shard &shard) { return fnv1a_64(key) % shard.count == shard.index; }
