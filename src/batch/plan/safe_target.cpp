// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/safe_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/plan/file_plan.h"
#include "batch/plan/temporary_names.h"

namespace {

// Creates the folders a result needs, reserves a temporary file beside the target, and later moves
// the finished file onto it. A caller takes a name from temporary_beside, writes and closes that
// file, then calls move_into_place. Keeping both names in one folder keeps them on one file
// system, which rename requires. Failures come back as a CoreStatus carrying the system's reason.
std::string folder_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string system_error(const std::string &what, int error) { return what + ": " + std::strerror(error); }

// fsync of a file or folder by name; 0 or the error number.
int flush_to_disk(const std::string &path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

// Works from the top down by recursion: for "a/b/c" with only "a" present, the call for "a/b"
// returns before "c" is made. The recursion ends at a folder that exists, or at "." or "/", which
// are their own parents.
CoreStatus make_folders(const std::string &folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return CoreStatus{};
    return core_failure(system_error("cannot create the folder " + folder, ENOTDIR));
  }
  if (folder != folder_of(folder)) {
    const CoreStatus above = make_folders(folder_of(folder));
    if (!above.ok) return above;
  }
  // EEXIST counts as success because another process may have made the folder since the stat
  // above.
  if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return CoreStatus{};
  return core_failure(system_error("cannot create the folder " + folder, errno));
}

std::string temporary_beside(const std::string &target, const std::string &suffix, CoreStatus *status) {
  const std::string folder = folder_of(target);
  *status = make_folders(folder);
  if (!status->ok) return std::string();
  // Shared by all threads of the process, so that no two calls try the same number; the process id
  // in the prefix separates processes.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = folder + "/" + temporary_prefix(getpid()) + std::to_string(counter++) + suffix;
    // Created exclusively, so that no existing file or link is reused.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The empty file stays on disk to hold the name. From here the caller must either move it into
    // place or remove it.
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  *status = core_failure(system_error("cannot create a temporary file in " + folder, errno));
  return std::string();
}

CoreStatus move_into_place(const std::string &temporary, const std::string &target,
                           const std::vector<std::string> &protected_paths) {
  CoreStatus status;
  // Each step runs only if those before it succeeded. The data must be on disk before the rename,
  // or a crash could leave the target's name on incomplete contents.
  if (const int error = flush_to_disk(temporary, O_RDONLY))
    status = core_failure(system_error("cannot flush the result to disk", error));
  else if (is_same_file_as_any(target, protected_paths))
    status = core_failure("refusing to write " + target + ": it has become the same file as an input");
  else if (std::rename(temporary.c_str(), target.c_str()) != 0)
    status = core_failure(system_error("cannot rename the result to " + target, errno));
  else if (const int error = flush_to_disk(folder_of(target), O_RDONLY | O_DIRECTORY))
    // The result is whole under its name; only its folder entry may not yet
    // be on disk, which the system reports as the file's failure.
    return core_failure(system_error("cannot flush the folder of " + target + " to disk", error));
  // Reached with a failure only while the temporary still has its own name; the folder flush
  // failure returns earlier, after the rename has used that name up.
  if (!status.ok) std::remove(temporary.c_str());
  return status;
}
