/*
 * Stores bytes at given offsets through one descriptor and remembers the first error. read and
 * write pass the current position to pread and pwrite and then advance it, while those two leave
 * it alone. After an error pwrite stores nothing more, yet position and size move on as if it had.
 * The outcome is known only after close, which can itself add an error.
 */
#include "batch/write_proxy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

WriteProxy::WriteProxy(const std::string &path) : IOProxy(path, Write) {
  // Without O_CREAT the file must already exist, and O_NOFOLLOW refuses a link in its place.
  // Reading is allowed too, for pread.
  fd_ = open(path.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) keep_error(errno);
}

WriteProxy::~WriteProxy() { close(); }

void WriteProxy::keep_error(int error) {
  if (error_ == 0) error_ = error;
}

std::string WriteProxy::reason() const { return std::strerror(error_); }

void WriteProxy::close() {
  // A second call finds no descriptor, so the destructor can follow an explicit close.
  if (fd_ >= 0 && ::close(fd_) != 0) keep_error(errno);
  fd_ = -1;
  m_mode = Closed;
}

bool WriteProxy::seek(int64_t offset) {
  if (offset < 0) return false;
  m_pos = offset;
  return true;
}

size_t WriteProxy::read(void *buf, size_t size) {
  const size_t n = pread(buf, size, m_pos);
  m_pos += static_cast<int64_t>(n);
  return n;
}

size_t WriteProxy::write(const void *buf, size_t size) {
  const size_t n = pwrite(buf, size, m_pos);
  m_pos += static_cast<int64_t>(n);
  return n;
}

size_t WriteProxy::pread(void *buf, size_t size, int64_t offset) {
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

size_t WriteProxy::pwrite(const void *buf, size_t size, int64_t offset) {
  size_t done = 0;
  while (fd_ >= 0 && error_ == 0 && done < size) {
    const ssize_t n =
        ::pwrite(fd_, static_cast<const char *>(buf) + done, size - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is kept as a full disk. Either error also ends the
    // loop.
    if (n <= 0) keep_error(n < 0 ? errno : ENOSPC);
    else done += static_cast<size_t>(n);
  }
  // A writer may go back to fill in earlier bytes: after 100 bytes, 4 more at offset 0 leave the
  // size at 100.
  size_ = std::max(size_, offset + static_cast<int64_t>(size));
  return size;  // whole, as far as the library knows: see the header
}
