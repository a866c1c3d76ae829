// SPDX-License-Identifier: GPL-3.0-or-later
// --files-from: input names read from a file or standard input, for lists
// too long for a command line or made by find -print0.
#pragma once

#include <string>
#include <vector>

// Appends the names of `path` ("-": standard input) to `names`: one a line,
// or ending with NUL when `nul_separated`; empty names are passed over.
// False, with the reason in `error`, when the list cannot be read.
bool read_file_list(const std::string &path, bool nul_separated, std::vector<std::string> *names,
                    std::string *error);
