// SPDX-License-Identifier: GPL-3.0-or-later
// What a file says of its size and samples, read without decoding a
// pixel, so that the memory a file needs is known before it is spent.
#pragma once

#include <string>

struct FileShape {
  long long width = 0;
  long long height = 0;
  int channels = 0;
  int sample_bytes = 1;  // as stored: 1, 2, 4 (float), ...
};

// False when the header cannot be read; the decoder then says why.
bool read_file_shape(const std::string &path, FileShape *shape);
