// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/file_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Reads byte by byte up to the chosen separator, so with NUL a newline stays part of a name.
bool read_file_list(const std::string &path, bool nul_separated, std::vector<std::string> *names,
                    std::string *error) {
  const bool standard_input = path == "-";
  std::FILE *in = standard_input ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) {
    *error = "cannot read the list " + path + ": " + std::strerror(errno);
    return false;
  }
  const char end = nul_separated ? '\0' : '\n';
  std::string name;
  // An int keeps EOF apart from the byte 0xFF.
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c != end) {
      name += static_cast<char>(c);
      continue;
    }
    if (!name.empty()) names->push_back(name);
    name.clear();
  }
  if (!name.empty()) names->push_back(name);  // a last name without its end
  // EOF also stands for a read error, so the stream is asked before it is closed; names read until
  // then stay in the list.
  const bool failed = std::ferror(in) != 0;
  if (failed) *error = "cannot read the list " + path + ": " + std::strerror(errno);
  if (!standard_input) std::fclose(in);
  return !failed;
}
