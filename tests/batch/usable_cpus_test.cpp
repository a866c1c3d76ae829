// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/usable_cpus.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <fstream>

// Checks the limits on how many CPUs the process may use: cgroup quotas read from files, and the
// affinity mask. A quota is divided by its period and rounded up, so 150000 over 100000 gives 2. A
// result of 0 means no quota, which also covers a zero period, unreadable text and a missing file.
TEST(UsableCpus, CpuMaxQuotaIsRoundedUpToWholeCpus) {
  const struct {
    const char *content;
    int cpus;
  } cases[] = {
      {"max 100000\n", 0},    {"400000 100000\n", 4}, {"150000 100000\n", 2}, {"50000 100000\n", 1},
      {"1 100000\n", 1},      {"200000 50000\n", 4},  {"", 0},                {"garbage\n", 0},
      {"-1 100000\n", 0},     {"100000 0\n", 0},
  };
  const std::string path = ::testing::TempDir() + "/cpu.max";
  for (const auto &c : cases) {
    std::ofstream(path) << c.content;
    EXPECT_EQ(cpu_quota_in_cpus(path), c.cpus) << c.content;
  }
  std::remove(path.c_str());
  EXPECT_EQ(cpu_quota_in_cpus(path), 0) << "a missing file is no quota";
}

// cgroup v1's cpu controller states its quota in two files.
TEST(UsableCpus, CfsQuotaIsRoundedUpToWholeCpus) {
  const struct {
    const char *quota, *period;
    int cpus;
  } cases[] = {{"-1\n", "100000\n", 0}, {"400000\n", "100000\n", 4}, {"150000\n", "100000\n", 2},
               {"1\n", "100000\n", 1},  {"400000\n", "0\n", 0},      {"garbage\n", "100000\n", 0}};
  const std::string folder = ::testing::TempDir();
  for (const auto &c : cases) {
    std::ofstream(folder + "/cpu.cfs_quota_us") << c.quota;
    std::ofstream(folder + "/cpu.cfs_period_us") << c.period;
    EXPECT_EQ(cfs_quota_in_cpus(folder), c.cpus) << c.quota << " over " << c.period;
  }
  // The period file is still there: without a quota beside it, it sets no limit.
  std::remove((folder + "/cpu.cfs_quota_us").c_str());
  EXPECT_EQ(cfs_quota_in_cpus(folder), 0) << "a missing file is no quota";
  std::remove((folder + "/cpu.cfs_period_us").c_str());
}

// The affinity mask narrows what the process may use.
TEST(UsableCpus, FollowTheAffinityMask) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  // Picks the first CPU the process already has, as CPU 0 may lie outside its mask.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int narrowed = usable_cpus();
  // The mask is put back before the result is compared, so the narrow one does not stay in force
  // for later tests.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(narrowed, 1);
  // At most, not equal, which leaves room for a quota below the mask's count.
  EXPECT_LE(usable_cpus(), CPU_COUNT(&all));
}
