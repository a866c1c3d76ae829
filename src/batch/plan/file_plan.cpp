// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/file_plan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

bool identity(const std::string &path, FileId *id, bool follow) {
  struct stat st;
  if ((follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

std::string base_name(const std::string &path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string join(const std::string &folder, const std::string &name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The path's folders as given, without "." and empty parts; empty when it
// climbs with "..", which --keep-paths cannot place below the output.
bool relative_parts(const std::string &path, std::string *relative) {
  relative->clear();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") *relative = relative->empty() ? part : *relative + "/" + part;
    start = end + 1;
  }
  return !relative->empty();
}

struct Collector {
  explicit Collector(const BatchOptions &o) : options(o) {}
  const BatchOptions &options;
  FileId output_id{};
  bool output_exists = false;
  FilePlan plan;
  std::vector<std::string> given_paths;  // each input's path as the user would place it

  // Every name gets its result, links to one file included; only the same
  // name twice (or one file reached twice for one target) is done once,
  // when the targets are placed.
  void add_file(const std::string &path, const std::string &given) {
    plan.files.push_back({path, std::string()});
    given_paths.push_back(given);
  }

  // Each task of --shard reports only its share of the unreadable inputs.
  void unreadable(const std::string &path, const std::string &reason) {
    if (!is_in_shard(path, options.shard)) return;
    plan.unreadable_inputs.push_back(path);
    plan.unreadable_reasons.push_back(reason);
  }

  void add_folder(const std::string &folder, const std::string &given) {
    FileId id;
    if (output_exists && identity(folder, &id, true) && id == output_id) {  // never our own results
      if (folder == given) plan.passed_over.push_back(folder + " is the output folder, whose files are never inputs");
      return;
    }
    DIR *dir = opendir(folder.c_str());
    if (!dir) return unreadable(folder, std::string("cannot read the folder: ") + std::strerror(errno));
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);  // hidden files and our temporaries
    closedir(dir);
    if (names.empty()) plan.passed_over.push_back("the folder " + folder + " holds no files");
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
      const std::string path = join(folder, name);
      struct stat st, lst;
      if (stat(path.c_str(), &st) != 0) {
        unreadable(path, std::string("cannot read: ") + std::strerror(errno));
      } else if (S_ISDIR(st.st_mode)) {
        // Linked folders are not followed: they could lead in circles.
        if (options.recursive && lstat(path.c_str(), &lst) == 0 && !S_ISLNK(lst.st_mode))
          add_folder(path, join(given, name));
      } else if (S_ISREG(st.st_mode)) {
        add_file(path, join(given, name));
      }
    }
  }

  void add_argument(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return unreadable(path, std::string("cannot read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return add_folder(path, path);
    if (!S_ISREG(st.st_mode)) return unreadable(path, "not a regular file");
    add_file(path, path);
  }
};

}  // namespace

bool is_same_file_as_any(const std::string &path, const std::vector<std::string> &protected_paths) {
  FileId followed, link;
  const bool has_followed = identity(path, &followed, true);
  const bool has_link = identity(path, &link, false);
  for (const std::string &p : protected_paths) {
    FileId id;
    if (identity(p, &id, true) && ((has_followed && id == followed) || (has_link && id == link))) return true;
  }
  return false;
}

FilePlan make_file_plan(const BatchOptions &options) {
  Collector c(options);
  c.output_exists = identity(options.output, &c.output_id, true);
  for (const std::string &input : options.inputs) c.add_argument(input);

  std::vector<std::string> protected_paths;
  for (const PlannedFile &f : c.plan.files) protected_paths.push_back(f.input);
  for (const std::string *extra : {&options.template_path, &options.mask_path, &options.template_mask_path})
    if (!extra->empty()) protected_paths.push_back(*extra);

  std::map<std::string, std::string> target_owner;
  std::vector<PlannedFile> placed;
  for (size_t i = 0; i < c.plan.files.size(); ++i) {
    PlannedFile f = c.plan.files[i];
    std::string relative = base_name(f.input);
    if (options.keep_paths && !relative_parts(c.given_paths[i], &relative)) {
      c.plan.refusal = "--keep-paths cannot place " + f.input + " below the output folder (it climbs with ..)";
      return c.plan;
    }
    f.target = join(options.output, relative);
    const auto owner = target_owner.emplace(f.target, f.input);
    FileId first, again;
    if (!owner.second && identity(owner.first->second, &first, true) && identity(f.input, &again, true) &&
        first == again)
      continue;  // one file, one target: its result is already planned
    if (!owner.second) {
      c.plan.refusal = owner.first->second + " and " + f.input + " would both be written to " + f.target +
                       (options.keep_paths ? "" : "; rename one or use --keep-paths");
      return c.plan;
    }
    if (is_same_file_as_any(f.target, protected_paths)) {
      c.plan.refusal = "refusing to write " + f.target + ": it is the same file as an input, template or mask";
      return c.plan;
    }
    // Shared out by the result's name, after the checks, so that every task
    // refuses what any would and each result has one task however the
    // tasks spelled or ordered their inputs.
    if (!is_in_shard(relative, options.shard)) {
      ++c.plan.outside_shard;
      continue;
    }
    struct stat present;
    if (options.skip_existing && lstat(f.target.c_str(), &present) == 0) {
      c.plan.skipped.push_back(f);
      continue;
    }
    placed.push_back(f);
  }
  c.plan.files = placed;
  return c.plan;
}
