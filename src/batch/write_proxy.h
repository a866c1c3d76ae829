// Where OpenImageIO's writers put a result's bytes: a file descriptor that
// keeps the first failure (full disk, I/O error) with the system's reason.
// Writes always report success to the library, because some writers give
// up on a short write in ways a worker cannot survive (libjpeg's default
// handler calls exit()); the failure is told once the writer is done.
#pragma once

#include <OpenImageIO/filesystem.h>

#include <string>

class WriteProxy : public OIIO::Filesystem::IOProxy {
 public:
  // Opens `path` for writing, truncating it; failed() tells if that failed.
  explicit WriteProxy(const std::string &path);
  ~WriteProxy() override;

  const char *proxytype() const override { return "pellisand-file"; }
  void close() override;
  bool seek(int64_t offset) override;
  size_t read(void *buf, size_t size) override;
  size_t write(const void *buf, size_t size) override;
  size_t pread(void *buf, size_t size, int64_t offset) override;
  size_t pwrite(const void *buf, size_t size, int64_t offset) override;
  size_t size() const override { return static_cast<size_t>(size_); }

  bool failed() const { return error_ != 0; }
  // The system's reason for the first failure ("No space left on device").
  std::string reason() const;

 private:
  void keep_error(int error);

  int fd_ = -1;
  int64_t size_ = 0;
  int error_ = 0;
};
