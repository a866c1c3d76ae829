// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/foreign_codec.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The program's own folder, wherever it was started from or linked to.
bool find_program_folder(std::string *folder, std::string *error) {
  std::string path(4096, '\0');
  const ssize_t size = readlink("/proc/self/exe", &path[0], path.size());
  // readlink() cuts a long path without saying so, so a result that fills all 4096 bytes may be
  // incomplete and is refused as too long.
  if (size <= 0 || static_cast<size_t>(size) >= path.size()) {
    *error = std::string("cannot find the program's own folder: ") + std::strerror(size < 0 ? errno : ENAMETOOLONG);
    return false;
  }
  // readlink() adds no terminator; its count alone says where the path ends.
  path.resize(static_cast<size_t>(size));
  *folder = path.substr(0, path.rfind('/'));
  return true;
}

const ForeignCodec *load(std::string *error) {
  std::string folder;
  if (!find_program_folder(&folder, error)) return nullptr;
  const std::string module = folder + "/" PELLISAND_OIIO_MODULE;
  // RTLD_NOW: a module that does not fit the program fails here, not midway.
  void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    *error = std::string("cannot load OpenImageIO's module: ") + dlerror();
    return nullptr;
  }
  void *entry = dlsym(handle, "pellisand_foreign_codec");
  if (!entry) {
    *error = std::string("cannot load OpenImageIO's module ") + module + ": " + dlerror();
    return nullptr;
  }
  // The handle is not closed, since the function pointers in the returned table lead into the
  // module.
  return reinterpret_cast<const ForeignCodec *(*)()>(entry)();
}

}  // namespace

const ForeignCodec *foreign_codec(std::string *error) {
  static std::string reason;
  // Loading is tried once, and a failure is remembered with its reason, so later calls repeat the
  // same answer. The reason is declared first because load() writes to it.
  static const ForeignCodec *const codec = load(&reason);
  if (!codec) *error = reason;
  return codec;
}
