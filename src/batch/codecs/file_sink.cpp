// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Writes a result through one descriptor and remembers the first error, which write_whole_file()
// reports after closing. The file must already exist, as it is opened without O_CREAT, and a
// symbolic link as the last part of the path is refused.
FileSink::FileSink(const std::string &path) {
  fd_ = open(path.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) keep_error(errno);
}

FileSink::~FileSink() { close(); }

void FileSink::keep_error(int error) {
  if (error_ == 0) error_ = error;
}

std::string FileSink::reason() const { return std::strerror(error_); }

void FileSink::close() {
  if (fd_ >= 0 && ::close(fd_) != 0) keep_error(errno);
  // Makes a second close, such as the destructor's, do nothing.
  fd_ = -1;
}

size_t FileSink::pread(void *buf, size_t size, int64_t offset) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, static_cast<char *>(buf) + done, size - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void FileSink::pwrite(const void *buf, size_t size, int64_t offset) {
  size_t done = 0;
  while (fd_ >= 0 && error_ == 0 && done < size) {
    const ssize_t n =
        ::pwrite(fd_, static_cast<const char *>(buf) + done, size - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno; it is counted as a full disk, or the loop would never
    // end.
    if (n <= 0) keep_error(n < 0 ? errno : ENOSPC);
    else done += static_cast<size_t>(n);
  }
}

std::string write_whole_file(const std::string &path, const void *data, size_t size) {
  FileSink sink(path);
  sink.pwrite(data, size, 0);
  // Closed before failed() is asked, because closing can report an error too.
  sink.close();
  return sink.failed() ? sink.reason() : std::string();
}
