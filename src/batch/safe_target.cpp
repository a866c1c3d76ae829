/*
 * Creates a uniquely named, empty temporary in the target's own folder, then renames it over the
 * target once the caller has filled it. Sharing the folder keeps both names together, since
 * rename() cannot cross filesystems. Failures come back as a CoreStatus, and a failed move also
 * deletes the temporary.
 */
#include "batch/safe_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/file_plan.h"

namespace {

// "out/a.png" gives "out", "/a.png" gives "/" and "a.png" gives ".".
std::string folder_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool make_folders(const std::string &folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Parents are made first; the recursion ends at "/" or ".", which are their own folder.
  if (folder != folder_of(folder) && !make_folders(folder_of(folder))) return false;
  // EEXIST passes because another process may have made the folder since the stat.
  return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

std::string system_error(const std::string &what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string temporary_beside(const std::string &target, const std::string &suffix, CoreStatus *status) {
  const std::string folder = folder_of(target);
  if (!make_folders(folder)) {
    *status = core_failure(system_error("cannot create the folder " + folder));
    return std::string();
  }
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The pid separates processes, even forked ones that inherit the same counter; the counter
    // separates calls within one.
    const std::string name = folder + "/.pellisand-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix;
    // Created exclusively, so that no existing file or link is reused.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      close(fd);
      *status = CoreStatus{};
      return name;
    }
    // Only a name already taken is worth another try.
    if (errno != EEXIST) break;
  }
  *status = core_failure(system_error("cannot create a temporary file in " + folder));
  return std::string();
}

CoreStatus move_into_place(const std::string &temporary, const std::string &target,
                           const std::vector<std::string> &protected_paths) {
  CoreStatus status;
  if (is_same_file_as_any(target, protected_paths))
    status = core_failure("refusing to write " + target + ": it has become the same file as an input");
  else if (std::rename(temporary.c_str(), target.c_str()) != 0)
    status = core_failure(system_error("cannot rename the result to " + target));
  if (!status.ok) std::remove(temporary.c_str());
  return status;
}
