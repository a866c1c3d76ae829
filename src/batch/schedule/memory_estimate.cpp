// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/memory_estimate.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "batch/plan/number_text.h"

namespace {

// Libraries, the core's thread stacks and the blur's buffers (at most
// 32 MiB a pass), whatever the file's size.
constexpr uint64_t FIXED_BYTES = 80ull << 20;
// The colour adjustment bins the template on a thread of its own while the
// layer is read, with buffers of its own.
constexpr uint64_t TEMPLATE_THREAD_BYTES = 48ull << 20;
constexpr int MASK_BYTES = 3 * 4;  // the mask read once, the host's copy, the core's
// Keeping the input's metadata holds the written file read back, the copy
// Exiv2 writes and the one handed back; at most the samples' size each.
constexpr int METADATA_FILE_COPIES = 3;

struct SampleSizes {
  int kept;     // in memory: bytes, else float levels
  int convert;  // a whole-image buffer in the file's type while it is read or written
};

SampleSizes sample_sizes(const FileShape &shape) {
  if (shape.sample_bytes == 1) return {1, 0};
  if (shape.sample_bytes == 4) return {4, 0};
  return {4, shape.sample_bytes};
}

double pixels(const FileShape &shape) { return static_cast<double>(shape.width) * static_cast<double>(shape.height); }

// Planes of 4-byte levels per pixel: the high-pass holds the channel and
// four work planes, the Polynome a second channel while its surface is
// fitted beside the next channel's blur; the colour adjustment one to bin
// (none for bytes without the blur), or four with its blur.
int plane_bytes(const SampleSizes &s, const BatchOptions &options) {
  if (options.settings.method == METHOD_POLYNOME) return 6 * 4;
  if (options.settings.method == METHOD_GAUSS) return 5 * 4;
  if (options.settings.color_blur) return 4 * 4;
  return s.kept > 1 ? 4 : 0;
}

// The file's image: the engine's and the core's copy while the core
// computes beside its planes; then the result's copy beside both, with a
// 16-bit file's samples, when it is handed back and written, or the
// copies of the written file while its metadata is put in.
double image_bytes(const FileShape &shape, const BatchOptions &options, double template_planes) {
  const SampleSizes s = sample_sizes(shape);
  const int c = shape.channels;
  const double computing = pixels(shape) * 2 * s.kept * c + std::max(pixels(shape) * plane_bytes(s, options), template_planes);
  const double handing_back =
      pixels(shape) * (3 * s.kept * c + std::max(s.convert, METADATA_FILE_COPIES * shape.sample_bytes) * c);
  const double mask = options.mask_path.empty() ? 0 : pixels(shape) * MASK_BYTES;
  return std::max(computing, handing_back) + mask;
}

// The template is kept by the engine, copied for the call and by the core;
// its planes come and go before the layer's.
double template_copy_bytes(const FileShape &shape, const BatchOptions &options) {
  const double mask = options.template_mask_path.empty() ? 0 : MASK_BYTES;
  return pixels(shape) * (3 * sample_sizes(shape).kept * shape.channels + mask);
}

uint64_t saturated(double bytes) { return bytes >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(bytes); }

uint64_t meminfo_available() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t kib;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return UINT64_MAX;
}

uint64_t number_in(const std::string &path) {
  std::ifstream in(path);
  std::string text;
  if (!(in >> text) || text == "max") return UINT64_MAX;
  const std::optional<int64_t> value = parse_whole(text);
  return value && *value >= 0 ? static_cast<uint64_t>(*value) : UINT64_MAX;
}

// The room left under the limits of our control group and those above it.
uint64_t cgroup_available() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  uint64_t room = UINT64_MAX;
  while (std::getline(in, line)) {
    if (line.rfind("0::", 0) == 0) {
      for (std::string group = line.substr(3);; group = group.substr(0, group.rfind('/'))) {
        const std::string folder = "/sys/fs/cgroup" + group;
        const uint64_t max = number_in(folder + "/memory.max");
        const uint64_t current = number_in(folder + "/memory.current");
        if (max != UINT64_MAX && current != UINT64_MAX) room = std::min(room, max > current ? max - current : 0);
        if (group.empty() || group == "/") break;
      }
    } else if (line.find(":memory:") != std::string::npos) {
      const std::string folder = "/sys/fs/cgroup/memory" + line.substr(line.find(":memory:") + 8);
      const uint64_t max = number_in(folder + "/memory.limit_in_bytes");
      const uint64_t used = number_in(folder + "/memory.usage_in_bytes");
      if (max != UINT64_MAX && used != UINT64_MAX) room = std::min(room, max > used ? max - used : 0);
    }
  }
  return room;
}

}  // namespace

uint64_t estimated_peak_bytes(const FileShape &file, const BatchOptions &options, const FileShape *template_shape) {
  double bytes = FIXED_BYTES;
  double template_planes = 0;
  if (template_shape) {
    bytes += TEMPLATE_THREAD_BYTES + template_copy_bytes(*template_shape, options);
    template_planes = pixels(*template_shape) * plane_bytes(sample_sizes(*template_shape), options);
  }
  return saturated(bytes + image_bytes(file, options, template_planes));
}

MemoryBudget memory_budget(const BatchOptions &options) {
  MemoryBudget budget;
  if (options.memory_limit > 0) {
    budget.bytes = options.memory_limit;
    budget.from_option = true;
  } else {
    budget.bytes = std::min(meminfo_available(), cgroup_available());
  }
  struct rlimit address_space;
  if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
    budget.per_process = address_space.rlim_cur;
  return budget;
}

std::string memory_refusal(uint64_t need, const MemoryBudget &budget) {
  const std::string needs = "needs " + byte_size_text(need) + " of memory, ";
  if (need > budget.bytes)
    return needs + byte_size_text(budget.bytes) + (budget.from_option ? " allowed by --memory" : " available");
  if (need > budget.per_process)
    return needs + byte_size_text(budget.per_process) + " of address space allowed to a process (ulimit -v)";
  return std::string();
}
