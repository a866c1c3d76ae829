// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/oiio/oiio_write_proxy.h"

#include <algorithm>

// Hands a writer's bytes to a FileSink at offsets kept in m_pos, which the sequential calls
// advance after going through pread and pwrite. A write error surfaces only through failed(), so
// the caller closes first and then asks.
WriteProxy::WriteProxy(const std::string &path) : IOProxy(path, Write), sink_(path) {}

WriteProxy::~WriteProxy() { close(); }

void WriteProxy::close() {
  sink_.close();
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

size_t WriteProxy::pread(void *buf, size_t size, int64_t offset) { return sink_.pread(buf, size, offset); }

size_t WriteProxy::pwrite(const void *buf, size_t size, int64_t offset) {
  sink_.pwrite(buf, size, offset);
  // Patching 4 bytes at offset 8 of 100 written leaves the size at 100.
  size_ = std::max(size_, offset + static_cast<int64_t>(size));
  return size;  // whole, as far as the library knows: see file_sink.h
}
