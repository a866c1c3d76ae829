// SPDX-License-Identifier: GPL-3.0-or-later
// Where a result's bytes go: a file descriptor that keeps the first
// failure (full disk, I/O error) with the system's reason. Writes carry on
// silently after a failure, because some encoders give up on a short write
// in ways a worker cannot survive (libjpeg's default handler calls exit());
// the failure is told once the encoder is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FileSink {
 public:
  // Opens `path` for writing, truncating it; failed() tells if that failed.
  explicit FileSink(const std::string &path);
  ~FileSink();
  FileSink(const FileSink &) = delete;
  FileSink &operator=(const FileSink &) = delete;

  void close();
  size_t pread(void *buf, size_t size, int64_t offset);
  void pwrite(const void *buf, size_t size, int64_t offset);

  bool failed() const { return error_ != 0; }
  // The system's reason for the first failure ("No space left on device").
  std::string reason() const;

 private:
  void keep_error(int error);

  int fd_ = -1;
  int error_ = 0;
};

// Writes `size` bytes as the whole file at `path`; empty, or the system's
// reason for the first failure.
std::string write_whole_file(const std::string &path, const void *data, size_t size);
