// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/memory_schedule.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "batch/codecs/file_header.h"
#include "batch/codecs/foreign_codec.h"
#include "batch/codecs/native_format.h"

namespace {

void estimate_into(int fd, const FilePlan &plan, const BatchOptions &options) {
  FileShape template_shape;
  const bool color = options.settings.method == METHOD_COLOR;
  const bool has_template = color && read_file_shape(options.template_path, &template_shape);
  for (const PlannedFile &f : plan.files) {
    FileShape shape;
    const uint64_t need = read_file_shape(f.input, &shape)
                              ? estimated_peak_bytes(shape, options, has_template ? &template_shape : nullptr)
                              : 0;
    if (write(fd, &need, sizeof need) != static_cast<ssize_t>(sizeof need)) return;
  }
}

// OpenImageIO's module is loaded before the child and the workers are
// forked, if a file needs it, so that they find it bound rather than each
// loading it (a PNG or JPEG it is left to is met by a worker alone).
void load_foreign_codec_if_needed(const FilePlan &plan, const BatchOptions &options) {
  std::vector<std::string> paths = {options.template_path, options.mask_path, options.template_mask_path};
  for (const PlannedFile &f : plan.files) paths.push_back(f.input);
  for (const std::string &path : paths)
    if (!path.empty() && native_format_of(path) == NativeFormat::NONE) {
      std::string ignored;  // a module that cannot be loaded fails its files by name later
      foreign_codec(&ignored);
      return;
    }
}

// Each file's estimate, 0 for those the child did not reach.
std::vector<uint64_t> estimates_from_child(const FilePlan &plan, const BatchOptions &options) {
  load_foreign_codec_if_needed(plan, options);
  std::vector<uint64_t> needs(plan.files.size(), 0);
  int ends[2];
  if (pipe(ends) != 0) return needs;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    estimate_into(ends[1], plan, options);
    _exit(0);
  }
  close(ends[1]);
  char *into = reinterpret_cast<char *>(needs.data());
  size_t left = needs.size() * sizeof(uint64_t);
  while (child > 0 && left > 0) {
    const ssize_t n = read(ends[0], into, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    into += n, left -= static_cast<size_t>(n);
  }
  close(ends[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return needs;
}

}  // namespace

MemorySchedule::MemorySchedule(const FilePlan &plan, const BatchOptions &options)
    : budget_(memory_budget(options)), needs_(estimates_from_child(plan, options)) {}

std::string MemorySchedule::refusal(size_t index) const { return memory_refusal(needs_[index], budget_); }

uint64_t MemorySchedule::need(size_t index) const { return refusal(index).empty() ? needs_[index] : 0; }

bool MemorySchedule::may_start(size_t index, const std::vector<size_t> &in_work) const {
  uint64_t total = need(index);
  for (size_t i : in_work) total += need(i);
  return total <= budget_.bytes;
}
