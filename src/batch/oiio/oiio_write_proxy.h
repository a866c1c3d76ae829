// SPDX-License-Identifier: GPL-3.0-or-later
// Where OpenImageIO's writers put a result's bytes: a FileSink behind
// OpenImageIO's I/O proxy, so that the first write failure is kept and
// told once the writer is done (file_sink.h says why).
#pragma once

#include <OpenImageIO/filesystem.h>

#include <string>

#include "batch/codecs/file_sink.h"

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

  bool failed() const { return sink_.failed(); }
  std::string reason() const { return sink_.reason(); }

 private:
  FileSink sink_;
  int64_t size_ = 0;
};
