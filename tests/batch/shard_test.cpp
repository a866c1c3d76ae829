// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "batch/cli/option_parsing.h"

// Checks how a batch is divided into shards: reading I/N, refusing a bad one on the command line,
// and assigning names. The index counts from 0 and must stay below the count, so 3/4 is the last
// of four shards. Membership is asked with just a name and a shard, and the last test shows that
// the answers split a list completely and without overlap.
TEST(Shard, ReadsIndexOverCountAndRefusesTheRest) {
  const struct {
    const char *text;
    bool ok;
    uint64_t index, count;
  } cases[] = {
      {"0/1", true, 0, 1},     {"3/4", true, 3, 4},  {"0/4", true, 0, 4},   {"999/1000", true, 999, 1000},
      {"4/4", false, 0, 0},    {"5/4", false, 0, 0}, {"0/0", false, 0, 0},  {"-1/4", false, 0, 0},
      {"1/-4", false, 0, 0},   {"1", false, 0, 0},   {"/4", false, 0, 0},   {"1/", false, 0, 0},
      {"a/4", false, 0, 0},    {"1/4x", false, 0, 0}, {" 1/4", false, 0, 0}, {"1.0/4", false, 0, 0},
      {"1/4/2", false, 0, 0},  {"", false, 0, 0},   {"+1/4", false, 0, 0},
      {"1/99999999999999999999", false, 0, 0},
  };
  for (const auto &c : cases) {
    const std::optional<Shard> shard = parse_shard(c.text);
    // An assertion, not an expectation, so that the shard is not read below when there is none.
    ASSERT_EQ(shard.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(shard->index, c.index) << c.text;
    EXPECT_EQ(shard->count, c.count) << c.text;
  }
}

TEST(Shard, BadShardIsABadOption) {
  for (const char *text : {"4/4", "0/0", "x", "-1/2"}) {
    const ParsedOptions p = parse_batch_options({"--shard", text, "-o", "out", "in.png"});
    EXPECT_FALSE(p.ok) << text;
    EXPECT_NE(p.error.find("--shard needs I/N"), std::string::npos) << p.error;
  }
  // The value may also be joined to the option with an equals sign.
  const ParsedOptions p = parse_batch_options({"--shard=2/3", "-o", "out", "in.png"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.shard.index, 2u);
  EXPECT_EQ(p.options.shard.count, 3u);
}

// Every name falls in exactly one shard, whatever order the names come in,
// and the shards are not left empty by a hash that ignores the name.
TEST(Shard, TheSharesOfAListPartitionIt) {
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("shoot/IMG_" + std::to_string(1000 + i) + ".jpg");
  names.push_back("with space.png");
  names.push_back("line\nbreak.tif");
  // The fixed seed repeats the same shuffles in each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (uint64_t count : {1u, 2u, 3u, 4u, 7u, 16u}) {
    std::vector<std::string> order = names;
    // Kept over the three rounds but renewed for each count, as a name may belong to another index
    // when the count changes.
    std::map<std::string, uint64_t> first_owner;
    for (int round = 0; round < 3; ++round) {
      std::shuffle(order.begin(), order.end(), random);
      std::vector<size_t> sizes(count, 0);
      for (const std::string &name : order) {
        // Every shard is asked about the name, so both a name nobody takes and one taken twice are
        // caught.
        std::vector<uint64_t> owners;
        for (uint64_t index = 0; index < count; ++index)
          if (is_in_shard(name, Shard{index, count})) owners.push_back(index);
        ASSERT_EQ(owners.size(), 1u) << name << " in " << count;
        ++sizes[owners[0]];
        // emplace leaves an existing entry alone, so from the second round on this compares with
        // the owner found in the first.
        const auto first = first_owner.emplace(name, owners[0]);
        EXPECT_EQ(first.first->second, owners[0]) << name;
      }
      // With 202 names and at most 16 shards, an even spread gives at least 12 names to a shard.
      for (uint64_t index = 0; index < count; ++index) EXPECT_GT(sizes[index], 0u) << index << "/" << count;
    }
  }
}
