// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/memory_schedule.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "batch/codecs/file_header.h"

namespace {

// A folder of grey PNGs of the given sizes, removed at the end.
class ShapedFiles {
 public:
  // Files are numbered in the order of sides, so plan.files[i] is a square PNG of side sides[i].
  // The out folder is only named in the plan, not created here.
  explicit ShapedFiles(const std::vector<int> &sides) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a string literal.
    char folder[] = "/tmp/pellisand-memory-XXXXXX";
    folder_ = mkdtemp(folder);
    for (size_t i = 0; i < sides.size(); ++i) {
      const std::string path = folder_ + "/" + std::to_string(i) + ".png";
      const std::vector<unsigned char> grey(static_cast<size_t>(sides[i]) * sides[i], 128);
      auto out = OIIO::ImageOutput::create(path);
      out->open(path, OIIO::ImageSpec(sides[i], sides[i], 1, OIIO::TypeDesc::UINT8));
      out->write_image(OIIO::TypeDesc::UINT8, grey.data());
      out->close();
      plan.files.push_back({path, folder_ + "/out/" + std::to_string(i) + ".png"});
    }
  }
  ~ShapedFiles() { std::filesystem::remove_all(folder_); }

  FilePlan plan;

 private:
  std::string folder_;
};

// Takes the estimate from the file's own header, so the tests set their budgets relative to it and
// hold no byte counts that a new formula would upset.
uint64_t need_of(const std::string &path, const BatchOptions &options) {
  FileShape shape;
  EXPECT_TRUE(read_file_shape(path, &shape)) << path;
  return estimated_peak_bytes(shape, options, nullptr);
}

}  // namespace

TEST(MemorySchedule, StartsFilesOnlyWhileTheirEstimatesFitTogether) {
  ShapedFiles files({600, 600, 600, 3000});
  BatchOptions options;
  const uint64_t one = need_of(files.plan.files[0].input, options);
  // The budget is 2.5 times one small file: two need 2 and fit, three need 3 and do not.
  options.memory_limit = one * 5 / 2;  // room for two of the small files
  const MemorySchedule schedule(files.plan, options);
  EXPECT_EQ(schedule.refusal(0), "");
  // The first argument is the file to start, the second lists the files already running.
  EXPECT_TRUE(schedule.may_start(1, {0}));
  EXPECT_FALSE(schedule.may_start(2, {0, 1}));
  EXPECT_TRUE(schedule.may_start(2, {1}));
  // The large file alone exceeds the budget: refused with both sizes, and
  // a refused file takes no room from the others.
  EXPECT_NE(schedule.refusal(3).find("needs "), std::string::npos);
  EXPECT_NE(schedule.refusal(3).find("allowed by --memory"), std::string::npos) << schedule.refusal(3);
  // If the refused file 3 were counted as running, its estimate alone would fill the budget and
  // file 1 could not start.
  EXPECT_TRUE(schedule.may_start(1, {0, 3}));
}

// Estimates are compared with one another, not with fixed numbers: more channels, deeper samples,
// a mask or a template must each raise them.
TEST(MemoryEstimate, GrowsWithWhatTheRunHolds) {
  const FileShape grey{4000, 3000, 1, 1}, rgb{4000, 3000, 3, 1}, rgb16{4000, 3000, 3, 2};
  BatchOptions options;
  const uint64_t base = estimated_peak_bytes(grey, options, nullptr);
  EXPECT_LT(base, estimated_peak_bytes(rgb, options, nullptr));
  EXPECT_LT(estimated_peak_bytes(rgb, options, nullptr), estimated_peak_bytes(rgb16, options, nullptr));
  options.mask_path = "mask.png";
  EXPECT_LT(base, estimated_peak_bytes(grey, options, nullptr));
  // Starting from fresh options drops the mask, so the next two estimates differ by the template
  // alone.
  options = BatchOptions();
  options.settings.method = METHOD_COLOR;
  EXPECT_LT(estimated_peak_bytes(grey, options, nullptr), estimated_peak_bytes(grey, options, &rgb16));
  // A header's size, however absurd, gives a number, never a wrap.
  const FileShape huge{100000, 100000, 4, 4};
  // The samples alone take 160,000,000,000 bytes, far beyond 32 bits. The ull suffix keeps this
  // product in 64 bits too.
  EXPECT_GT(estimated_peak_bytes(huge, BatchOptions(), nullptr), 100000ull * 100000 * 4 * 4);
}

// An empty text means the need fits, and a need equal to the budget still fits.
TEST(MemoryRefusal, NamesBothSizes) {
  MemoryBudget budget;
  budget.bytes = 5100000000;
  EXPECT_EQ(memory_refusal(8600000000, budget), "needs 8.6 GB of memory, 5.1 GB available");
  EXPECT_EQ(memory_refusal(5100000000, budget), "");
  // Now 5.0 GB fits the 5.1 GB available but not the 4.0 GB a process may address, so the message
  // names the limit that was exceeded.
  budget.per_process = 4000000000;
  EXPECT_EQ(memory_refusal(5000000000, budget),
            "needs 5.0 GB of memory, 4.0 GB of address space allowed to a process (ulimit -v)");
}
